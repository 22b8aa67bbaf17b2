#include "app/GameSession.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "ads/AdsManager.h"
#include "app/LevelRequest.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "game/LevelsData.h"
#include "game/Scenes.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/StoreOpener.h"
#include "services/GAManager.h"
#include "ui/UI_HudMain.h"
#include "weapons/StretchyStick.h"

GameSession::GameSession(const Options& options) : options_(options) {
    dataDir_ = engine::DataDirectory::Resolve(options.dataDir);
    if (dataDir_.empty()) {
        error_ = "no data directory: give --data-dir DIR (there is no home folder to default to)";
        return;
    }
    std::error_code ec;
    if (options.contentDir && !std::filesystem::is_directory(*options.contentDir, ec)) {
        error_ = "--content " + options.contentDir->string() + " is not a folder";
        return;
    }
    previousRoot_ = engine::Resources::ContentRoot();
    if (options.contentDir) engine::Resources::SetContentRoot(*options.contentDir);
    ForgetRun();
    engine::Random::InitState(options.seed);
    engine::PlayerStore::Set(engine::StoreOpener::Open(dataDir_));
    opened_ = true;
}

GameSession::~GameSession() {
    if (!opened_) return;
    ForgetRun();
    if (options_.contentDir) engine::Resources::SetContentRoot(previousRoot_);
}

bool GameSession::Start(engine::Engine& engine) {
    if (!opened_) return false;
    RegisterGameContent(engine::ComponentRegistry::Of(engine));
    // Characters are templates over the ragdoll; registering it again is a no-op.
    engine::RegisterRagdollContent(engine::ComponentRegistry::Of(engine));
    auto& sdk = engine.GetSystem<engine::SdkSystem>();
    sdk.SetOutbox(std::shared_ptr<engine::EventOutbox>(engine::EventOutbox::Open(dataDir_)));
    engine::GameAnalyticsSimulatorOptions analytics;
    analytics.remoteConfigFile = engine::Resources::ContentRoot() / "settings" / "remote_config.json";
    sdk.UseGameAnalyticsSimulator(analytics);
    engine.world().CreateGameObject("UserPrefs")->AddComponent<UserPrefs>();
    GAManager::Instance()->InitGA();
    if (options_.weapon) UserPrefs::Instance->SetEquippedWeapon(*options_.weapon);
    if (!StoreStartLevel()) return false;
    if (!engine::SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay))) {
        error_ = "the gameplay scene did not load";
        return false;
    }
    if (options_.level) engine.world().CreateGameObject("LevelRequest")->AddComponent<LevelRequest>();
    return true;
}

// The game loads the level at the stored progress, so a start level is its list position.
bool GameSession::StoreStartLevel() {
    if (!options_.level) return true;
    const std::string name = LevelNameToString(*options_.level);
    const auto list = engine::Resources::LoadAsset<LevelsData>("LevelsData");
    if (!list) {
        error_ = "no level list \"LevelsData\" to start at level " + name;
        return false;
    }
    const auto at = std::find(list->levels.begin(), list->levels.end(), *options_.level);
    if (at == list->levels.end()) {
        error_ = "the level " + name + " is not in the level list \"LevelsData\"";
        return false;
    }
    UserPrefs::SetLevelsPlayed(static_cast<int>(at - list->levels.begin()));
    return true;
}

void GameSession::ForgetRun() {
    EventManager::ClearAll();
    UserPrefs::ResetInMemoryDefaults();
    StretchyStick::currentRope = RopeType::None;
    UI_HudMain::isFirstAdWatched = false;
    AdsManager::iAd_showTime = 0;
    AdsManager::currentInterstitialNum = 1;
    AdsManager::rewardUser.Clear();
    engine::PlayerStore::Reset();
}
