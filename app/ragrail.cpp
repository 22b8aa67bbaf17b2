/*
 * Starts the game from the command line and picks how it runs: headless, in a window, or by
 * handing the process to a separate window executable. Window options, where this build knows
 * them, are taken out of the arguments first; CommandLine parses what is left. The result is
 * copied into the options of the chosen game, whose return value becomes the exit status. A run
 * that asked for a window but cannot have one here falls back to headless autoplay, unless its
 * options make sense only with a window.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/HeadlessGame.h"
#ifdef RAGRAIL_WINDOW_GAME
#include "app/DesktopGame.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopOptions.h"
#endif

namespace {

std::string Usage() {
    std::string usage = CommandLine::Usage();
#ifdef RAGRAIL_WINDOW_GAME
    usage += "window options:\n" + engine::DesktopOptions::Usage();
#endif
    return usage;
}

int BadOptions(const std::string& error) {
    std::fprintf(stderr, "ragrail: %s\n%s", error.c_str(), Usage().c_str());
    return 2;
}

// What both games hand their GameSession.
void CopySessionOptions(const CommandLine& options, GameSession::Options& session) {
    // Both games' Options derive from GameSession::Options and bind to this reference, so a shared
    // option copied here reaches both; one copied only in HeadlessOptions or RunWindow reaches
    // that game alone.
    session.seed = options.seed;
    session.weapon = options.weapon;
    session.ads = options.ads;
    session.region = options.region;
    session.consent = options.consent;
    session.skipSplash = options.skipSplash;
    session.dataDir = options.dataDir;
    session.contentDir = options.contentDir;
    session.level = options.level;
}

HeadlessGame::Options HeadlessOptions(const CommandLine& options) {
    HeadlessGame::Options game;
    CopySessionOptions(options, game);
    game.autoplay = options.autoplay;
    game.levels = options.levels;
    game.checkFraming = options.checkFraming;
    game.seconds = options.seconds;
    return game;
}

int RunHeadless(const HeadlessGame::Options& game) {
    const int code = HeadlessGame::Run(game);
    // Status 2 stands for bad options, as in BadOptions, so the usage text follows it.
    if (code == 2) std::fprintf(stderr, "%s", Usage().c_str());
    return code;
}

// Without a display the game still plays: the headless autoplay, three levels.
int RunFallback(const CommandLine& options, bool windowOnly, const char* why) {
    if (windowOnly) {
        std::fprintf(stderr,
                     "ragrail: --screenshot and --report need a window, and %s; xvfb-run -a gives a virtual display\n",
                     why);
        return 1;
    }
    std::printf("ragrail: %s: the headless game with autoplay, three levels\n", why);
    HeadlessGame::Options game = HeadlessOptions(options);
    // Overrides what the command line said about autoplay; the other headless options stay as
    // parsed.
    game.autoplay = true;
    return RunHeadless(game);
}

#ifdef RAGRAIL_WINDOW_GAME
int RunWindow(const CommandLine& options, const engine::DesktopOptions& desktop) {
    DesktopGame::Options game;
    CopySessionOptions(options, game);
    game.autoplay = options.autoplay;
    game.heldDrag = options.heldDrag;
    game.watch = options.watch;
    game.desktop = desktop;
    const int code = DesktopGame::Run(game);
    if (code == 2) std::fprintf(stderr, "%s", Usage().c_str());
    return code;
}
#endif

#ifdef RAGRAIL_WINDOW_BINARY
// The window front end is its own executable beside this one, so that the headless game starts
// without loading the window, GL and audio libraries: it gets every run but a plain --headless.
int RunWindowBinary(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the folder comes from argv[0]; a bare name without a slash then
    // gives a path relative to the working directory.
    const std::filesystem::path window =
        (ec ? std::filesystem::path(argv[0]) : self).parent_path() / RAGRAIL_WINDOW_BINARY;
    // On success execv replaces this process and does not return, so the lines below run only on
    // failure, with errno still set by it.
    execv(window.c_str(), argv);
    std::fprintf(stderr, "ragrail: cannot start the window game %s: %s\n", window.c_str(), std::strerror(errno));
    return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Counted before Consume shrinks args: five arguments with two consumed leave three, and the
    // difference sets windowOptions.
    const size_t given = args.size();
#ifdef RAGRAIL_WINDOW_GAME
    std::string desktopError;
    const engine::DesktopOptions desktop = engine::DesktopOptions::Consume(args, desktopError);
    if (!desktopError.empty()) return BadOptions(desktopError);
    const bool windowOnly = !desktop.screenshotPath.empty() || desktop.reportFrames > 0;
#else
    const bool windowOnly = false;
#endif
    const bool windowOptions = args.size() != given;
    const CommandLine options = CommandLine::Parse(args);
#ifdef RAGRAIL_WINDOW_BINARY
    // Must precede the error and help handling below: the window executable gets the untouched
    // argv and answers those cases itself.
    if (!options.error.empty() || options.help || !options.headless) return RunWindowBinary(argv);
#endif
    if (!options.error.empty()) return BadOptions(options.error);
    if (options.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    // Without this check a headless run would silently ignore the window options already consumed.
    if (options.headless && windowOptions) return BadOptions("window options are not for --headless");
    if (options.headless) return RunHeadless(HeadlessOptions(options));
#ifdef RAGRAIL_WINDOW_GAME
    if (engine::DesktopApp::DisplayAvailable()) return RunWindow(options, desktop);
    return RunFallback(options, windowOnly, "no display for a window");
#else
    return RunFallback(options, windowOnly, "this build has no window (the desktop packages were missing)");
#endif
}
