#include "app/GameSession.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>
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
#include "platform/content/SceneLoader.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TemplateData.h"
#include "platform/content/TypeInfo.h"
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
#include "weapons/WeaponsManager.h"

namespace {

// The weapons the gameplay scene's weapon table can switch on: rows that name objects. None
// when the scene does not load (that fails on its own, with its own line).
std::optional<std::vector<WeaponType>> WeaponGroups(engine::Engine& engine) {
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
                if (!setting.field || setting.field->name != "weaponsData" || !setting.value.is_array()) continue;
                for (const nlohmann::json& row : setting.value) {
                    const auto objects = row.find("objectsToEnable");
                    if (objects == row.end() || !objects->is_array() || objects->empty()) continue;
                    const auto type = engine::EnumParse<WeaponType>(row.value("weaponType", std::string("CandyRope")));
                    if (type) groups.push_back(*type);
                }
            }
        }
    return groups;
}

std::string NameList(const std::vector<WeaponType>& weapons) {
    std::string names;
    for (size_t i = 0; i < weapons.size(); ++i)
        names += (i == 0 ? "" : i + 1 == weapons.size() ? " or " : ", ") + engine::EnumName(weapons[i]);
    return names.empty() ? "none" : names;
}

}  // namespace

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
    if (!WeaponHasGroup(engine)) return false;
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

// A weapon the scene cannot switch on would leave the rig without one and the run stuck; it is
// refused before anything is stored or sent.
bool GameSession::WeaponHasGroup(engine::Engine& engine) {
    if (!options_.weapon) return true;
    const auto groups = WeaponGroups(engine);
    if (!groups || std::find(groups->begin(), groups->end(), *options_.weapon) != groups->end()) return true;
    error_ = "--weapon " + engine::EnumName(*options_.weapon) + ": the gameplay scene has no weapon group for it yet; " +
             "it has " + NameList(*groups);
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
