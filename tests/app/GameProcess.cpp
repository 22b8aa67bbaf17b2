/*
 * Runs the game binary as a child process and reports how it ended. Both ways to launch build an
 * argument vector and spawn it with standard output and error redirected. Play waits for the end
 * and hands back the exit code with both texts, while Start returns the pid at once and leaves the
 * caller to reap it through one call of Kill or Wait. A failed spawn shows up as pid -1.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::vector<std::string> Command(const std::vector<std::string>& options, bool asNobody) {
    std::vector<std::string> command;
    // setpriv changes the ids and then execs the words after its own options, so the pid stays the
    // same and the status waited for is the game's.
    if (asNobody) command = {kSetpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    command.push_back(GameProcess::Binary().string());
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

pid_t Spawn(const std::vector<std::string>& command, const fs::path& out, const fs::path& err) {
    std::vector<char*> argv;
    // argv only borrows the strings of `command`, which must stay unchanged until posix_spawn
    // returns.
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these files before it execs setpriv, still with the caller's rights. That is
    // how a run as nobody can write into Play's directory, which mkdtemp opens to its owner alone.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

fs::path GameProcess::Binary() { return RAGRAIL_GAME_BINARY; }

std::string GameProcess::WhyNotAsNobody() {
    if (geteuid() != 0) return "needs root to run the game as nobody";
    if (access(kSetpriv, X_OK) != 0) return std::string("needs ") + kSetpriv;
    return {};
}

GameProcess::Run GameProcess::Play(const std::vector<std::string>& options, bool asNobody) {
    char pattern[] = "/tmp/ragrail-run-XXXXXX";
    Run run;
    if (!mkdtemp(pattern)) return run;
    fs::path dir = pattern;
    pid_t pid = Spawn(Command(options, asNobody), dir / "out", dir / "err");
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    // Read after waitpid, when the child can write no more.
    run.out = Slurp(dir / "out");
    run.err = Slurp(dir / "err");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run;
}

pid_t GameProcess::Start(const std::vector<std::string>& options, const fs::path& outFile) {
    return Spawn(Command(options, false), outFile, "/dev/null");
}

void GameProcess::Kill(pid_t pid) {
    // Needs a pid above 0: kill takes -1 to mean every process the caller may signal.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child, so on return it has ended and left no zombie.
    waitpid(pid, &status, 0);
}

bool GameProcess::Wait(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
