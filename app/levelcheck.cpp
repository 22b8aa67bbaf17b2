// levelcheck [--content DIR] [LEVELS_ASSET]
// Runs the level-list check designers run in the editor on a level list asset (default
// "LevelsData") and prints its lines, then one line for every listed level: a name without a
// template, a template that does not load, or one the rig cannot finish (a path ending in a
// Finish point, one Stop per stage, at least one character per stage). Exit status: 0 clean, 1
// when it reported any of these or a duplicate or a level left out (or could not run), 2 for
// bad options.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "game/LevelTemplateCheck.h"
#include "game/SequenceValidator.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

int Usage(std::string_view problem) {
    if (!problem.empty()) std::cerr << "levelcheck: " << problem << "\n";
    std::cerr << "usage: levelcheck [--content DIR] [LEVELS_ASSET]\n"
                 "  Checks a level list asset (default LevelsData) for repeated levels, for level\n"
                 "  templates missing from it, for listed levels without a template, and whether each\n"
                 "  listed level loads and can be finished. Exits 1 when it reports any, 2 for bad options.\n";
    return 2;
}

struct Options {
    std::string content;
    std::string asset = "LevelsData";
};

// Returns -1 when the options are good, otherwise the exit status.
int Parse(int argc, char** argv, Options& options) {
    bool haveAsset = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") return Usage(""), 0;
        if (arg == "--content" || arg.starts_with("--content=")) {
            if (arg == "--content" && i + 1 >= argc) return Usage("--content needs a folder");
            options.content = arg == "--content" ? argv[++i] : std::string(arg.substr(10));
            if (options.content.empty()) return Usage("--content needs a folder");
        } else if (arg.starts_with("-")) {
            return Usage("unknown option " + std::string(arg));
        } else if (haveAsset) {
            return Usage("only one level list may be named");
        } else {
            options.asset = arg;
            haveAsset = true;
        }
    }
    std::error_code ec;
    if (!options.content.empty() && !std::filesystem::is_directory(options.content, ec))
        return Usage("no content folder at " + options.content);
    return -1;
}

// One line per listed level, each name once, in list order; true when every one is playable.
bool CheckListedLevels(const LevelsData& list) {
    bool allOk = true;
    std::set<LevelName> seen;
    for (size_t i = 0; i < list.levels.size(); ++i) {
        const LevelName level = list.levels[i];
        if (!seen.insert(level).second) continue;
        const std::string name = engine::EnumName(level);
        if (!engine::Resources::Exists(name)) {
            std::cout << "Level Without Template: '" << name << "' is listed at index " << i
                      << " but has no template; the game stops there\n";
            allOk = false;
            continue;
        }
        std::vector<std::string> errors;
        LevelTemplateCheck::Verdict verdict;
        {
            // The level is built once to read it; only the loader's errors matter here.
            engine::LogCapture quiet;
            verdict = LevelTemplateCheck::Check(level);
            errors = quiet.Lines(engine::LogLevel::Error);
        }
        for (const std::string& error : errors) std::cerr << error << "\n";
        std::cout << verdict.line << "\n";
        allOk = allOk && verdict.ok;
    }
    return allOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int status = Parse(argc, argv, options); status >= 0) return status;

    engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
        (level == engine::LogLevel::Error ? std::cerr : std::cout) << line << "\n";
    });
    engine::Engine engine;
    RegisterGameContent(engine::ComponentRegistry::Of(engine));
    if (!options.content.empty()) engine::Resources::SetContentRoot(options.content);

    engine::LogCapture capture(/*forward=*/true);
    auto* validator = engine.world().CreateGameObject("LevelCheck")->AddComponent<SequenceValidator>();
    validator->levelsData = engine::Resources::LoadAsset<LevelsData>(options.asset);
    validator->CheckLevels();

    bool reported = capture.Count(engine::LogLevel::Error) > 0;
    for (const auto& line : capture.Lines(engine::LogLevel::Warning))
        if (line.starts_with("Duplicate: ") || line.starts_with("Level Missing: ")) reported = true;
    if (validator->levelsData && !CheckListedLevels(*validator->levelsData)) reported = true;
    std::cout.flush();
    return reported ? 1 : 0;
}
