/*
 * Prepares a run of the game in two phases around the engine's construction. The constructor
 * checks the options and only then changes process-wide state: content root, game statics, random
 * seed and player store. Start works inside the engine: it registers content types, sets up the
 * SDK simulators, creates the objects the scenes expect, stores the chosen weapon and level, and
 * loads the first scene. Failures leave one line in error_, and opened_ records whether the
 * destructor has anything to undo.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "ads/AdSpinner.h"
#include "ads/AdsManager.h"
#include "ads/AdsManagerAdmob.h"
#include "app/LevelRequest.h"
#include "common/EventManager.h"
#include "common/Scenes.h"
#include "common/UserPrefs.h"
#include "game/LevelsData.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TemplateData.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/StoreOpener.h"
#include "services/PluginsManager.h"
#include "ui/ShopTutorial.h"
#include "ui/UI_HudMain.h"
#include "weapons/StretchyStick.h"
#include "weapons/WeaponsManager.h"

namespace {

// The weapons the gameplay scene's weapon table can switch on: rows that name objects. None
// when the scene does not load (that fails on its own, with its own line).
std::optional<std::vector<WeaponType>> WeaponGroups(engine::Engine& engine) {
    // Reads the scene's description without creating its objects, so it can run before the scene
    // is loaded. Nullopt means the scene could not be read; an empty list means it was read and
    // offers no weapon. The caller treats the two differently.
    const auto& scenes = engine::SceneLoader::Of(engine).BuildList();
    const auto gameplay = static_cast<size_t>(Scenes::Gameplay);
    if (gameplay >= scenes.size()) return std::nullopt;
    const auto data = engine::Resources::Load(scenes[gameplay]).data();
    if (!data) return std::nullopt;
    std::vector<WeaponType> groups;
    for (const engine::NodeDesc& node : data->nodes)
        for (const engine::ComponentDesc& component : node.components) {
            if (!component.type || component.type->type != typeid(WeaponsManager)) continue;
            for (const engine::FieldSetting& setting : component.fields) {
                if (!setting.field || setting.field->name != "weaponsData" || !setting.value->is_array()) continue;
                for (const nlohmann::json& row : *setting.value) {
                    const auto objects = row.find("objectsToEnable");
                    if (objects == row.end() || !objects->is_array() || objects->empty()) continue;
                    // A row without a weaponType counts as CandyRope, and a name that does not
                    // parse is left out of the list.
                    const auto type = engine::EnumParse<WeaponType>(row.value("weaponType", std::string("CandyRope")));
                    if (type) groups.push_back(*type);
                }
            }
        }
    return groups;
}

// The separator depends on the position: one name stands alone, two give "A or B", three give "A,
// B or C". An empty list gives "none".
std::string NameList(const std::vector<WeaponType>& weapons) {
    std::string names;
    for (size_t i = 0; i < weapons.size(); ++i)
        names += (i == 0 ? "" : i + 1 == weapons.size() ? " or " : ", ") + engine::EnumName(weapons[i]);
    return names.empty() ? "none" : names;
}

}  // namespace

// Each early return comes before the first change to shared state and leaves opened_ false, so a
// refused session changes no content root, statics or store, and its destructor does nothing.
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
    // The profile is read from this local root because Resources is switched to the new folder
    // only after the checks have passed.
    const std::filesystem::path root = options.contentDir ? *options.contentDir : engine::Resources::ContentRoot();
    std::string profileError;
    auto profile =
        engine::AdFaultProfile::Load(root / "settings" / engine::AdFaultProfile::kFileName, options.ads, profileError);
    if (!profile) {
        error_ = "--ads " + options.ads + ": " + profileError;
        return;
    }
    adProfile_ = *profile;
    // Saved before SetContentRoot overwrites it; the destructor gives it back.
    previousRoot_ = engine::Resources::ContentRoot();
    if (options.contentDir) engine::Resources::SetContentRoot(*options.contentDir);
    // Must come before the store is opened: ForgetRun ends with PlayerStore::Reset, which would
    // take away the store set below.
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

// The order matters. Types are registered before the scene is examined, the weapon is checked
// before the outbox is opened, and the stored progress is written before the first scene loads,
// since the game picks its level from it.
bool GameSession::Start(engine::Engine& engine) {
    if (!opened_) return false;
    RegisterGameContent(engine::ComponentRegistry::Of(engine));
    // Characters are templates over the ragdoll; registering it again is a no-op.
    engine::RegisterRagdollContent(engine::ComponentRegistry::Of(engine));
    if (!WeaponHasGroup(engine)) return false;
    auto& sdk = engine.GetSystem<engine::SdkSystem>();
    sdk.SetOutbox(std::shared_ptr<engine::EventOutbox>(engine::EventOutbox::Open(dataDir_)));
    engine::GameAnalyticsSimulatorOptions analytics;
    analytics.remoteConfigFile = engine::Resources::ContentRoot() / "settings" / "remote_config.json";
    sdk.UseGameAnalyticsSimulator(analytics);
    sdk.UseAdProfile(adProfile_, options_.seed);
    // Without a mediation simulator there is no consent flow to set up, and the region and consent
    // options have no effect.
    if (auto* max = sdk.maxMediationSimulator()) max->SetConsentFlow(ConsentFlow());
    // Created ahead of the scenes because SetEquippedWeapon below goes through
    // UserPrefs::Instance.
    engine.world().CreateGameObject("UserPrefs")->AddComponent<UserPrefs>();
    StartUpObject(engine);
    if (options_.weapon) UserPrefs::Instance->SetEquippedWeapon(*options_.weapon);
    if (!StoreStartLevel()) return false;
    const Scenes first = options_.skipSplash ? Scenes::Gameplay : Scenes::Splash;
    if (!engine::SceneManager::LoadSceneNow(static_cast<int>(first))) {
        error_ = "the " + engine::EnumName(first) + " scene did not load";
        return false;
    }
    if (options_.level) {
        // It waits through the splash for the gameplay scene's first screen.
        engine::GameObject* request = engine.world().CreateGameObject("LevelRequest");
        request->AddComponent<LevelRequest>();
        // Loading the gameplay scene after the splash would otherwise destroy the request before
        // it could act.
        engine.world().DontDestroyOnLoad(request);
    }
    return true;
}

// A weapon the scene cannot switch on would leave the rig without one and the run stuck; it is
// refused before anything is stored or sent.
bool GameSession::WeaponHasGroup(engine::Engine& engine) {
    if (!options_.weapon) return true;
    const auto groups = WeaponGroups(engine);
    // An unreadable scene passes here on purpose: LoadSceneNow fails later and reports the real
    // cause instead of blaming the weapon.
    if (!groups || std::find(groups->begin(), groups->end(), *options_.weapon) != groups->end()) return true;
    error_ = "--weapon " + engine::EnumName(*options_.weapon) +
             ": the gameplay scene has no weapon group for it yet; " + "it has " + NameList(*groups);
    badOption_ = true;
    return false;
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
    // The stored progress is a zero-based list index: in a list A, B, C, asking for C stores 2. A
    // level listed twice starts at its first place, because find stops there.
    UserPrefs::SetLevelsPlayed(static_cast<int>(at - list->levels.begin()));
    return true;
}

// The region option goes before the settings file, which is looked up in the content root the
// constructor has already switched. A region that does not parse keeps the default of
// ConsentFlowSettings. An error from the settings file is only logged and does not stop the start.
engine::ConsentFlowSettings GameSession::ConsentFlow() const {
    engine::ConsentFlowSettings flow;
    std::string error;
    flow.region =
        options_.region.empty()
            ? engine::ConsentFlowSettings::DefaultRegion(
                  engine::Resources::ContentRoot() / "settings" / engine::ConsentFlowSettings::kFileName, error)
            : engine::ConsentFlowSettings::ParseRegion(options_.region).value_or(flow.region);
    if (!error.empty()) engine::Log::Error(error);
    // An empty option leaves the answer unset, so the dialog asks. Text other than "accept" counts
    // as declining.
    if (!options_.consent.empty()) flow.answer = options_.consent == "accept";
    flow.storeFile = dataDir_ / engine::ConsentFlowSettings::kStoreFileName;
    return flow;
}

// The splash scene's start-up object: the start-up manager with the two ad managers it starts,
// and the ad service's waiting overlay.
void GameSession::StartUpObject(engine::Engine& engine) {
    // The managers share one object and are wired by plain pointers here, before the first scene
    // is loaded.
    engine::GameObject* startup = engine.world().CreateGameObject("StartUp");
    PluginsManager* plugins = startup->AddComponent<PluginsManager>();
    AdsManager* ads = startup->AddComponent<AdsManager>();
    AdsManagerAdmob* admob = startup->AddComponent<AdsManagerAdmob>();
    ads->spinner = AdSpinner::Make(engine.world());
    plugins->adsManager = ads;
    plugins->adsManagerAdmob = admob;
}

// Needs the world still standing, so callers run it before the engine is destroyed.
void GameSession::Quit(engine::Engine& engine) {
    for (engine::Component* component : engine.world().FindObjectsOfType<engine::Component>())
        component->OnApplicationQuit();
}

// Runs both before a session opens its store and when it ends. A new static that keeps gameplay
// state between frames has to be reset here too, or a second run in the same process starts with
// the first one's value.
void GameSession::ForgetRun() {
    EventManager::ClearAll();
    AdsManager::ResetShared();
    PluginsManager::ResetShared();
    UserPrefs::ResetInMemoryDefaults();
    StretchyStick::currentRope = RopeType::None;
    UI_HudMain::isFirstAdWatched = false;
    ShopTutorial::isTutorialActive = false;  // a run that ended mid-tutorial
    AdsManager::iAd_showTime = 0;
    AdsManager::currentInterstitialNum = 1;
    AdsManager::rewardUser.Clear();
    engine::PlayerStore::Reset();
}
