#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/WeaponType.h"
#include "game/LevelName.h"
#include "platform/sdk/AdFaultProfile.h"
#include "platform/sdk/ConsentFlowSettings.h"

namespace engine {
class Engine;
}

// The start-up the headless game and the window game share: what start-up and the two menus
// would have done before and around the gameplay scene. Make it before the engine and let it go
// after the engine is gone:
//
//     GameSession session(options);
//     if (!session.ok()) return Complain(session.error());   // a bad folder: nothing was touched
//     engine::Engine engine;
//     if (!session.Start(engine)) return Complain(session.error());
class GameSession {
public:
    struct Options {
        uint32_t seed = 1;                                // the game's Random
        std::optional<WeaponType> weapon;                 // stored as equipped before the scene starts
        std::optional<std::filesystem::path> dataDir;     // default: DataDirectory::Resolve
        std::optional<std::filesystem::path> contentDir;  // default: the content root as it is
        std::optional<LevelName> level;                   // stored as the progress of its first list entry
        std::string ads = "fill";                         // the ad simulators' fault profile, by name
        std::string region;                               // the consent flow's region by name; "" = the settings file's
        std::string consent;                              // "accept" or "decline" beforehand; "" = the dialog asks
        bool skipSplash = false;                          // the gameplay scene at once, for tests that need it
    };

    // Checks the folders; when they are good, points Resources at the content, forgets what an
    // earlier run in this process left in the game's statics, seeds Random and opens the store
    // in the data directory.
    explicit GameSession(const Options& options);
    // Forgets the run's statics again and gives the content root back.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok() const { return error_.empty(); }
    // Start refused an option (a weapon the gameplay scene has no group for): exit code 2.
    bool badOption() const { return badOption_; }
    const std::string& error() const { return error_; }  // one line, without a program prefix
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // In the engine (made current): the game's content types, the analytics outbox in the data
    // directory, analytics started, the progress object, the chosen weapon stored, the gameplay
    // scene loaded (its start opens the chapter panel; with a level asked for, that is closed at
    // once and play starts). False, with error(), when the scene does not load, the chosen weapon
    // has no group in it, or the level asked for is not in the level list.
    bool Start(engine::Engine& engine);

    // The application's quit, told to every component before the engine goes (Firebase is
    // disposed of there).
    static void Quit(engine::Engine& engine);

    // Statics of the game and the platform that would otherwise carry over into the next run of
    // this process (tests run several).
    static void ForgetRun();

private:
    bool WeaponHasGroup(engine::Engine& engine);
    bool StoreStartLevel();
    void StartUpObject(engine::Engine& engine);
    engine::ConsentFlowSettings ConsentFlow() const;

    Options options_;
    engine::AdFaultProfile adProfile_;
    std::string error_;
    std::filesystem::path dataDir_;
    std::filesystem::path previousRoot_;
    bool opened_ = false;
    bool badOption_ = false;
};
