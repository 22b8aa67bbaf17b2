#include "app/HeadlessGame.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include "app/Autoplay.h"
#include "app/LevelRecorder.h"
#include "app/MenuStandIn.h"
#include "characters/CharacterStates.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/GameContent.h"
#include "game/Scenes.h"
#include "game/UserPrefs.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/StoreOpener.h"
#include "services/GAManager.h"
#include "weapons/StretchyStick.h"
#include "weapons/WeaponsManager.h"

using engine::Engine;

namespace {

using Say = std::function<void(const std::string&)>;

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
    if (stage < 0 || stage >= stages) return "every stage clear";
    std::string names;
    for (const auto& state : level->stages[static_cast<size_t>(stage)].characterStates)
        if (state && state->currentState != CharacterState::Dead) names += (names.empty() ? "" : ", ") + state->gameObject().name;
    return "stage " + std::to_string(stage + 1) + " of " + std::to_string(stages) + ", standing: " + names;
}

// What start-up would have done before the gameplay scene: the store and the outbox in the data
// directory, analytics started, the progress object, and the chosen weapon stored.
void StartUp(Engine& engine, const std::filesystem::path& dataDir, const HeadlessGame::Options& options) {
    RegisterGameContent(engine::ComponentRegistry::Of(engine));
    // Characters are templates over the ragdoll; registering it again is a no-op.
    engine::RegisterRagdollContent(engine::ComponentRegistry::Of(engine));
    auto& sdk = engine.GetSystem<engine::SdkSystem>();
    sdk.SetOutbox(std::shared_ptr<engine::EventOutbox>(engine::EventOutbox::Open(dataDir)));
    engine::GameAnalyticsSimulatorOptions analytics;
    analytics.remoteConfigFile = engine::Resources::ContentRoot() / "settings" / "remote_config.json";
    sdk.UseGameAnalyticsSimulator(analytics);
    engine.world().CreateGameObject("UserPrefs")->AddComponent<UserPrefs>();
    GAManager::Instance()->InitGA();
    if (options.weapon) UserPrefs::Instance->SetEquippedWeapon(*options.weapon);
}

// Statics of the game and the platform that would otherwise carry over into the next run of
// this process (tests run several).
void ForgetRun() {
    EventManager::ClearAll();
    UserPrefs::ResetInMemoryDefaults();
    StretchyStick::currentRope = RopeType::None;
    engine::PlayerStore::Reset();
}

class Stepper {
public:
    Stepper(Engine& engine, const HeadlessGame::Options& options, HeadlessGame::Result& result, const Say& say)
        : engine_(engine), options_(options), result_(result), say_(say) {}

    void Loop();

private:
    bool Done() const;
    bool Stuck();
    void ReportNewLevels();

    Engine& engine_;
    const HeadlessGame::Options& options_;
    HeadlessGame::Result& result_;
    const Say& say_;
    LevelRecorder recorder_;
    std::optional<Autoplay> autoplay_;
    int targetProgress_ = 0;
    size_t reported_ = 0;
    float lastProgressTime_ = 0;
    int lastLevelNumber_ = 0;
};

void Stepper::Loop() {
    if (options_.autoplay) autoplay_.emplace(engine::ScriptedPointer::Install(), options_.seed);
    else engine::ScriptedPointer::Install();
    targetProgress_ = UserPrefs::LevelsPlayed() + options_.levels;
    while (!Done()) {
        if (autoplay_) autoplay_->BeforeFrame();
        engine_.Tick(HeadlessGame::kFrameSeconds);
        recorder_.AfterFrame();
        ReportNewLevels();
        if (Stuck()) return;
    }
}

bool Stepper::Done() const {
    if (options_.autoplay) return UserPrefs::LevelsPlayed() >= targetProgress_;
    return engine::Time::time() >= options_.seconds;
}

void Stepper::ReportNewLevels() {
    if (recorder_.levelNumber() != lastLevelNumber_) {
        lastLevelNumber_ = recorder_.levelNumber();
        lastProgressTime_ = engine::Time::time();
    }
    for (; reported_ < recorder_.reports().size(); ++reported_) {
        result_.levels.push_back(recorder_.reports()[reported_]);
        say_(result_.levels.back().Line());
        lastProgressTime_ = engine::Time::time();
    }
}

// A level that does not complete in time (or a next level that never comes) ends the run.
bool Stepper::Stuck() {
    if (!options_.autoplay) return false;
    const float waited = engine::Time::time() - lastProgressTime_;
    if (waited <= options_.levelTimeout) return false;
    result_.stuck = recorder_.inLevel()
                        ? "level " + std::to_string(recorder_.levelNumber()) + " stuck: not complete after " +
                              Fixed(waited) + " game s (" + std::to_string(recorder_.kills()) + " kills; " +
                              StandingNow() + ")"
                        : "stuck: no level in play for " + Fixed(waited) + " game s";
    say_(result_.stuck);
    return true;
}

std::string Summary(const HeadlessGame::Result& r) {
    int kills = 0;
    for (const LevelReport& level : r.levels) kills += level.kills;
    const double speed = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
    return "summary: " + std::to_string(r.levels.size()) + " levels, " + std::to_string(kills) + " kills with " +
           (r.weapon.empty() ? std::string("no weapon") : r.weapon) + ", store levelsPlayed " +
           std::to_string(r.levelsPlayed) + " cash " + std::to_string(r.cash) + ", " + std::to_string(r.frames) +
           " frames, " + Fixed(r.gameSeconds) + " game s in " + Fixed(r.wallSeconds) + " wall s (" + Fixed(speed) +
           " game s per wall s)";
}

}  // namespace

HeadlessGame::Result HeadlessGame::Play(const Options& options, const Say& say) {
    Result result;
    const std::filesystem::path dataDir = engine::DataDirectory::Resolve(options.dataDir);
    if (dataDir.empty()) {
        say("ragrail: no data directory: give --data-dir DIR (there is no home folder to default to)");
        result.exitCode = 2;
        return result;
    }
    std::error_code ec;
    if (options.contentDir && !std::filesystem::is_directory(*options.contentDir, ec)) {
        say("ragrail: --content " + options.contentDir->string() + " is not a folder");
        result.exitCode = 2;
        return result;
    }
    const std::filesystem::path previousRoot = engine::Resources::ContentRoot();
    if (options.contentDir) engine::Resources::SetContentRoot(*options.contentDir);
    ForgetRun();
    engine::Random::InitState(options.seed);
    engine::PlayerStore::Set(engine::StoreOpener::Open(dataDir));
    const auto wallStart = std::chrono::steady_clock::now();
    {
        Engine engine;
        StartUp(engine, dataDir, options);
        if (!engine::SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay))) {
            result.stuck = "the gameplay scene did not load";
            say("ragrail: " + result.stuck);
            result.exitCode = 1;
        } else {
            engine.world().CreateGameObject("MenuStandIn")->AddComponent<MenuStandIn>();
            Stepper stepper(engine, options, result, say);
            stepper.Loop();
            result.exitCode = result.stuck.empty() ? 0 : 1;
        }
        result.frames = engine::Time::frameCount();
        result.gameSeconds = engine::Time::time();
        result.levelsPlayed = UserPrefs::LevelsPlayed();
        result.cash = UserPrefs::totalCash();
        if (const auto* weapons = engine.world().FindObjectOfType<WeaponsManager>())
            result.weapon = engine::EnumName(weapons->currentWeapon);
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    ForgetRun();
    if (options.contentDir) engine::Resources::SetContentRoot(previousRoot);
    say(Summary(result));
    return result;
}

int HeadlessGame::Run(const Options& options) {
    const Result result = Play(options, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    std::fflush(stdout);
    return result.exitCode;
}
