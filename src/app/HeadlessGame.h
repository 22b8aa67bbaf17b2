#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AdsLedger.h"
#include "app/GameSession.h"
#include "app/LevelReport.h"
#include "app/MenuPlay.h"
#include "common/WeaponType.h"
#include "game/LevelName.h"

namespace engine {
class Engine;
}

// The game without a window: the gameplay scene over the persistent store and the analytics
// outbox of a data directory, stepped in fixed 1/60 s frames so that a seed repeats exactly.
// With autoplay a scripted finger plays until a number of levels are complete; without it the
// scene runs untouched for a number of game seconds.
class HeadlessGame {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // Game seconds a level (or the wait for the next one) may take before the run counts as stuck.
    static constexpr float kLevelTimeoutSeconds = 240;
    // Autoplay leaves the game (the application paused) for a moment, 3 game s into every fifth level.
    static constexpr int kLeaveEveryLevels = 5;
    static constexpr float kLeaveAfterSeconds = 3;
    static constexpr int kAwayFrames = 30;

    // The session's (seed, weapon, folders, level, ads, consent, splash) and the run's own.
    struct Options : GameSession::Options {
        bool autoplay = false;
        int levels = 3;     // levels to complete (autoplay)
        float seconds = 4;  // game seconds to run (without autoplay)
        float levelTimeout = kLevelTimeoutSeconds;
        bool checkFraming = false;  // judge every stop's view of its stage (StageFraming)
        // Called after every frame: a watcher that reads the game (a test's journal), never changes it.
        std::function<void(engine::Engine&)> afterFrame;
    };

    struct Result {
        int exitCode = 0;  // 0 done, 1 stuck or no scene, 2 bad options
        std::vector<LevelReport> levels;
        std::string stuck;                          // why the run stopped early, empty when it did not
        int levelsPlayed = 0;                       // the store's progress at the end
        int stagesJudged = 0;                       // checkFraming: stops looked at
        std::vector<std::string> framing;           // checkFraming: characters a stop does not show
        int cash = 0;                               // the store's balance at the end
        std::string weapon;                         // the weapon the rig held at the end ("" without a weapon manager)
        int menuTaps = 0;                           // the autoplay's taps on menu buttons
        bool visitedSettings = false;               // the autoplay opened the settings panel
        std::vector<MenuPlay::Purchase> purchases;  // the autoplay's purchases in the shop, in order
        int offersShown = 0, offersAccepted = 0, offersSkipped = 0;  // one-time offers the autoplay saw
        std::vector<std::string> chaptersUnlockedByAd;               // chapters the autoplay unlocked by a rewarded ad
        bool shopTutorialDone = false;                               // the store's word at the end
        uint64_t frames = 0;
        float gameSeconds = 0;
        double wallSeconds = 0;
        AdsLedger::Figures ads;                 // autoplay runs
        std::vector<std::string> adViolations;  // what the ad checks found; the run fails on any
    };

    // Runs and tells each line (a level, the summary, a failure) to `say`.
    static Result Play(const Options& options, const std::function<void(const std::string&)>& say);
    // Play with the lines on stdout; returns the exit code.
    static int Run(const Options& options);
};
