#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The headless game as a child process: for what only a separate process shows (another user's
// rights, a SIGKILL at a random moment).
class GameProcess {
public:
    struct Run {
        int exitCode = -1;  // -1 when it did not exit by itself
        std::string out;    // standard output
        std::string err;    // standard error (the log)
    };

    static std::filesystem::path Binary();
    // Empty when a process can be run as `nobody` here; otherwise why not.
    static std::string WhyNotAsNobody();
    // Runs the game to its end with these options; as `nobody` (setpriv) when asked.
    static Run Play(const std::vector<std::string>& options, bool asNobody = false);

    // Started with its standard output sent to `outFile`; Kill ends it with SIGKILL.
    static pid_t Start(const std::vector<std::string>& options, const std::filesystem::path& outFile);
    static void Kill(pid_t pid);
    // True when it exited with status 0 by itself (waits for it).
    static bool Wait(pid_t pid);
};
