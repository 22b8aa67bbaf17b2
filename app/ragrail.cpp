#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineDemo.h"
#include "app/HeadlessGame.h"

namespace {

int RunHeadless(const CommandLine& options) {
    HeadlessGame::Options game;
    game.autoplay = options.autoplay;
    game.levels = options.levels;
    game.seconds = options.seconds;
    game.seed = options.seed;
    game.weapon = options.weapon;
    game.dataDir = options.dataDir;
    game.contentDir = options.contentDir;
    const int code = HeadlessGame::Run(game);
    if (code == 2) std::fprintf(stderr, "%s", CommandLine::Usage().c_str());
    return code;
}

// Without --headless: the windowed game belongs here once the desktop front end plays the
// gameplay scene; until then the headless engine demo runs.
int RunWindowed(const CommandLine& options) {
    return EngineDemo::Run({options.seconds, options.seed, options.dataDir});
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "ragrail: %s\n%s", options.error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}
