/*
 * Plays the game without a window, stepping the engine by a fixed frame time as fast as the
 * machine allows. Play builds the session and engine, and Stepper runs the frames: the scripted
 * finger acts, the engine ticks, then the recorder, ad ledger and framing check look at what
 * happened. Findings gather in one Result, which decides the exit code and feeds the closing
 * summary. With autoplay the run ends at a number of completed levels or when progress stops;
 * without it, after a span of game time.
 */
#include "app/HeadlessGame.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "app/AdsLedger.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/LevelRecorder.h"
#include "app/StageFraming.h"
#include "characters/CharacterStates.h"
#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/sdk/SdkSystem.h"
#include "weapons/WeaponsManager.h"

using engine::Engine;

namespace {

using Say = std::function<void(const std::string&)>;

// Two decimals, so 3.14159 becomes "3.14". The buffer size bounds snprintf: a huge value is cut
// short, not written past the end.
std::string Fixed(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Who holds up the stage, for whoever has to fix the level: "stage 2 of 3, standing: Guy3".
std::string StandingNow() {
    const Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
    if (!level) return "no level";
    const int stage = level->currentStageNum;
    const int stages = static_cast<int>(level->stages.size());
    // The stage index is zero-based, and one outside the list means no stage is left to clear.
    // Index 1 of 3 stages is printed as "stage 2 of 3".
    if (stage < 0 || stage >= stages) return "every stage clear";
    std::string names;
    for (const auto& state : level->stages[static_cast<size_t>(stage)].characterStates)
        if (state && state->currentState != CharacterState::Dead)
            names += (names.empty() ? "" : ", ") + state->gameObject().name;
    return "stage " + std::to_string(stage + 1) + " of " + std::to_string(stages) + ", standing: " + names;
}

// Holds references to the engine, options, result and output function, so it must not outlive the
// call to Play that made it.
class Stepper {
public:
    Stepper(Engine& engine, const HeadlessGame::Options& options, HeadlessGame::Result& result, const Say& say)
        : engine_(engine), options_(options), result_(result), say_(say) {}

    void Loop();

private:
    bool Done() const;
    void LeaveNowAndThen();
    bool Stuck();
    void ReportNewLevels();
    void JudgeFraming();

    Engine& engine_;
    const HeadlessGame::Options& options_;
    HeadlessGame::Result& result_;
    const Say& say_;
    LevelRecorder recorder_;
    // Initialised from engine_, which therefore has to stay declared above it: members are built
    // in declaration order.
    AdsLedger ledger_{engine_};
    StageFraming framing_;
    std::optional<Autoplay> autoplay_;
    int targetProgress_ = 0;
    size_t reported_ = 0;
    // Game time of the last progress, meaning a new level number or a completed level; the field
    // below holds the same moment in unscaled time. Stuck measures both waits from here.
    float lastProgressTime_ = 0;
    float lastProgressRealTime_ = 0;
    int lastLevelNumber_ = 0;
    // The last level the player left, so that one level causes one pause at most.
    int leftAtLevel_ = 0;
    uint64_t backAtFrame_ = 0;
};

// The finger acts before the tick so that the same frame sees its input, and the observers run
// after it. ReportNewLevels comes before Stuck, so a level completed in this very frame resets the
// clocks before they are judged.
void Stepper::Loop() {
    if (options_.autoplay) autoplay_.emplace(engine::ScriptedPointer::Install(), options_.seed);
    else engine::ScriptedPointer::Install();
    // Counted from the stored progress, not from zero: a store at 5 with 3 levels asked for plays
    // until LevelsPlayed reaches 8.
    targetProgress_ = UserPrefs::LevelsPlayed() + options_.levels;
    while (!Done()) {
        if (autoplay_) {
            autoplay_->BeforeFrame();
            result_.menuTaps = autoplay_->menus().taps();
            result_.visitedSettings = autoplay_->menus().visitedSettings();
            const MenuPlay& menus = autoplay_->menus();
            result_.purchases = menus.purchases();
            result_.offersShown = menus.offersShown();
            result_.offersAccepted = menus.offersAccepted();
            result_.offersSkipped = menus.offersSkipped();
            result_.chaptersUnlockedByAd = menus.chaptersUnlockedByAd();
        }
        LeaveNowAndThen();
        engine_.Tick(HeadlessGame::kFrameSeconds);
        recorder_.AfterFrame();
        ledger_.AfterFrame();
        if (options_.afterFrame) options_.afterFrame(engine_);
        if (options_.checkFraming) JudgeFraming();
        ReportNewLevels();
        if (Stuck()) break;
    }
    // The ad ledger is closed and printed only for autoplay; a run by seconds leaves the ad
    // figures of the result untouched.
    if (!options_.autoplay) return;
    // The ledger is given what the finger asked for before Finish, so its closing figures can take
    // the requests into account.
    if (autoplay_) ledger_.SetRewardedAsked(autoplay_->menus().rewardedAsked());
    if (autoplay_) ledger_.SetRestartsAsked(autoplay_->menus().chapterReopens());
    const AdsLedger::Figures figures = ledger_.Finish();
    result_.ads = figures;
    result_.adViolations = ledger_.violations();
    say_(ledger_.Line(figures));
}

// The player leaves the game for a moment a few seconds into every fifth level (the window's focus
// loss or minimise), so the pause and resume path runs headless too.
void Stepper::LeaveNowAndThen() {
    if (!options_.autoplay) return;
    auto& sdk = engine_.GetSystem<engine::SdkSystem>();
    const int level = recorder_.levelNumber();
    if (recorder_.inLevel() && level % HeadlessGame::kLeaveEveryLevels == 0 && level != leftAtLevel_ &&
        recorder_.SecondsInLevel() >= HeadlessGame::kLeaveAfterSeconds) {
        leftAtLevel_ = level;
        sdk.SetApplicationPaused(true);
        // The return is set in frames, not in game seconds, so it does not depend on the game
        // clock moving while paused. Leaving at frame 1000 brings the player back once the count
        // reaches 1000 plus kAwayFrames. Until then leftAtLevel_ blocks the first branch, and
        // control reaches the second one.
        backAtFrame_ = engine::Time::frameCount() + HeadlessGame::kAwayFrames;
    } else if (sdk.applicationPaused() && engine::Time::frameCount() >= backAtFrame_) {
        sdk.SetApplicationPaused(false);
    }
}

// Autoplay is measured by the stored progress, not by the number of reports, so progress that is
// not stored does not end the run.
bool Stepper::Done() const {
    if (options_.autoplay) return UserPrefs::LevelsPlayed() >= targetProgress_;
    return engine::Time::time() >= options_.seconds;
}

void Stepper::ReportNewLevels() {
    // Entering another level counts as progress too, which gives each new level the full timeout.
    if (recorder_.levelNumber() != lastLevelNumber_) {
        lastLevelNumber_ = recorder_.levelNumber();
        lastProgressTime_ = engine::Time::time();
        lastProgressRealTime_ = engine::Time::unscaledTime();
    }
    for (; reported_ < recorder_.reports().size(); ++reported_) {
        result_.levels.push_back(recorder_.reports()[reported_]);
        say_(result_.levels.back().Line());
        lastProgressTime_ = engine::Time::time();
        lastProgressRealTime_ = engine::Time::unscaledTime();
    }
}

void Stepper::JudgeFraming() {
    framing_.AfterFrame();
    result_.stagesJudged = framing_.stagesJudged();
    // The size of the result's own list serves as the cursor, so each problem is copied and said
    // once. Adding to result_.framing elsewhere would make this loop skip problems.
    for (size_t i = result_.framing.size(); i < framing_.problems().size(); ++i) {
        result_.framing.push_back(framing_.problems()[i]);
        say_("framing: " + result_.framing.back());
    }
}

// A level that does not complete in time (or a next level that never comes) ends the run.
bool Stepper::Stuck() {
    if (!options_.autoplay) return false;
    const float waited = engine::Time::time() - lastProgressTime_;
    // Game time stands still under a full-screen ad: one that never closes is caught in real time.
    const float waitedReal = engine::Time::unscaledTime() - lastProgressRealTime_;
    // Checked first and with twice the allowance: with a levelTimeout of 60, a run is stuck after
    // more than 120 real seconds or more than 60 game seconds without progress. The real-time
    // check works even at time scale 0, where the game-time wait stops growing.
    if (waitedReal > 2 * options_.levelTimeout) {
        result_.stuck = "stuck: the game stood still for " + Fixed(waitedReal) + " real s (time scale " +
                        Fixed(engine::Time::timeScale()) + ")";
        say_(result_.stuck);
        return true;
    }
    if (waited <= options_.levelTimeout) return false;
    result_.stuck = recorder_.inLevel() ? "level " + std::to_string(recorder_.levelNumber()) +
                                              " stuck: not complete after " + Fixed(waited) + " game s (" +
                                              std::to_string(recorder_.kills()) + " kills; " + StandingNow() + ")"
                                        : "stuck: no level in play for " + Fixed(waited) + " game s";
    say_(result_.stuck);
    return true;
}

// ", 2 weapons bought (ElectricGun 500, Plunger 800)": what the finger did in the menus.
std::string Counted(size_t n, const char* one, const char* many) {
    // Only exactly one takes the singular, so 0 gives "0 weapons".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The tap count is always printed, the other parts only when they happened. Reads
// shopTutorialDone, which Play fills in after the loop, so the line is complete only once the
// engine block has ended.
std::string MenuLine(const HeadlessGame::Result& r) {
    std::string line = "menus: " + std::to_string(r.menuTaps) + " taps";
    if (r.visitedSettings) line += ", settings visited";
    if (r.shopTutorialDone) line += ", shop tutorial done";
    if (!r.purchases.empty()) {
        line += ", " + Counted(r.purchases.size(), "weapon", "weapons") + " bought (";
        for (size_t i = 0; i < r.purchases.size(); ++i)
            line += (i ? ", " : "") + r.purchases[i].weapon + " " + std::to_string(r.purchases[i].price);
        line += ")";
    }
    if (r.offersShown > 0)
        line += ", " + Counted(static_cast<size_t>(r.offersShown), "offer", "offers") + " shown (" +
                std::to_string(r.offersAccepted) + " accepted, " + std::to_string(r.offersSkipped) + " skipped)";
    if (!r.chaptersUnlockedByAd.empty()) {
        line += ", " + Counted(r.chaptersUnlockedByAd.size(), "chapter", "chapters") + " unlocked by ad (";
        for (size_t i = 0; i < r.chaptersUnlockedByAd.size(); ++i) line += (i ? ", " : "") + r.chaptersUnlockedByAd[i];
        line += ")";
    }
    return line;
}

std::string Summary(const HeadlessGame::Result& r) {
    int kills = 0;
    for (const LevelReport& level : r.levels) kills += level.kills;
    // Guards against a division by zero when no wall time was measured. As an example, 90 game
    // seconds in 3 wall seconds give a speed of 30.00.
    const double speed = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
    return "summary: " + std::to_string(r.levels.size()) + " levels, " + std::to_string(kills) + " kills with " +
           (r.weapon.empty() ? std::string("no weapon") : r.weapon) + ", store levelsPlayed " +
           std::to_string(r.levelsPlayed) + " cash " + std::to_string(r.cash) + ", " + std::to_string(r.frames) +
           " frames, " + Fixed(r.gameSeconds) + " game s in " + Fixed(r.wallSeconds) + " wall s (" + Fixed(speed) +
           " game s per wall s); " + MenuLine(r);
}

}  // namespace

// The inner blocks set lifetimes: the engine is destroyed before the session, and the result
// outlives both. A bad folder returns at once, a refused option returns without a summary, and a
// scene that failed to load still gets one, with exit code 1.
HeadlessGame::Result HeadlessGame::Play(const Options& options, const Say& say) {
    Result result;
    {
        GameSession session(options);
        if (!session.ok()) {
            say("ragrail: " + session.error());
            result.exitCode = 2;
            return result;
        }
        const auto wallStart = std::chrono::steady_clock::now();
        {
            Engine engine;
            if (!session.Start(engine)) {
                result.stuck = session.error();
                say("ragrail: " + result.stuck);
                result.exitCode = session.badOption() ? 2 : 1;
            } else {
                Stepper stepper(engine, options, result, say);
                stepper.Loop();
                GameSession::Quit(engine);
                // Success needs all three lists of complaints empty: a run that completed its
                // levels still exits with 1 after a single framing problem or ad violation.
                result.exitCode = result.stuck.empty() && result.framing.empty() && result.adViolations.empty() ? 0 : 1;
            }
            // Read before the engine and the session go, since the session's destructor resets the
            // prefs and the store. This part also runs after a failed start, when the UserPrefs
            // object may not have been created, hence the check of Instance.
            result.frames = engine::Time::frameCount();
            result.gameSeconds = engine::Time::time();
            result.levelsPlayed = UserPrefs::LevelsPlayed();
            result.cash = UserPrefs::totalCash();
            result.shopTutorialDone = UserPrefs::Instance && UserPrefs::Instance->IsShopTutorialCompleted();
            // Without a WeaponsManager in the world the name stays empty, and Summary prints "no
            // weapon".
            if (const auto* weapons = engine.world().FindObjectOfType<WeaponsManager>())
                result.weapon = engine::EnumName(weapons->currentWeapon);
        }
        // Taken after the engine's block has closed, so the wall time covers building the engine,
        // loading and teardown as well as the frames. The speed in the summary is therefore lower
        // than that of the loop alone.
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    if (result.exitCode == 2) return result;  // a refused option: nothing was played
    if (options.checkFraming)
        say("framing: " + std::to_string(result.stagesJudged) + " stops judged, " +
            std::to_string(result.framing.size()) + " characters not framed");
    say(Summary(result));
    return result;
}

int HeadlessGame::Run(const Options& options) {
    // Each line goes out at once: a run that is killed keeps every line it printed.
    const Result result = Play(options, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    std::fflush(stdout);
    return result.exitCode;
}
