/*
 * Takes one level from creation to its last cleared stage. Awake gives the path to the shared
 * player rig, sets the sky and, for instantiated levels, starts the routine that spawns characters
 * and adds them to their stages. While enabled, the level hears character deaths and raises
 * MoveToNextStage when the current stage is clear; the rig asks IsStageClearAtStop when it arrives
 * at a stop. Both answers come from `stages` and currentStageNum, which UpdateStageStatus
 * advances.
 */
#include "game/Level.h"

#include <algorithm>
#include <memory>

#include "ads/AdsManager.h"
#include "characters/CharacterObjects.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "game/LevelAnalytics.h"
#include "game/PathAction.h"
#include "game/PlatformsMover.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/RenderSettings.h"
#include "ui/ShopTutorial.h"

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::SceneNode;

namespace {

constexpr int kShopTutorialLevel = 3;  // progress at the start of the fourth level
constexpr float kInterstitialPreloadDelay = 1.0f;

// Makes a template under `parent` where it would stand with no parent: its authored root pose
// read as world values.
GameObject* InstantiateInWorldSpace(const engine::Prefab& prefab, SceneNode& parent) {
    // A prefab without data at hand is looked up by name to read nodes[0], the root's authored
    // pose. With no data or no nodes there is no pose to use, and the caller gets null.
    auto data = prefab.data() ? prefab.data() : engine::Resources::Load(prefab.name()).data();
    if (!data || data->nodes.empty()) return nullptr;
    return engine::Resources::Instantiate(prefab, data->nodes[0].position, data->nodes[0].rotation, &parent);
}

// The record's scale is the character's size in the world, whatever its parent's scale.
engine::Vec3 LocalScaleFor(const engine::Vec3& worldScale, const SceneNode* parent) {
    // Divides axis by axis: a record scale of 1 under a parent scaled 2 gives a local 0.5, which
    // shows as 1 in the world. Where the parent's scale is 0 the record's value is kept, as the
    // division has no usable result.
    if (!parent) return worldScale;
    const engine::Vec3 p = parent->lossyScale();
    auto part = [](float w, float by) { return by != 0 ? w / by : w; };
    return {part(worldScale.x, p.x), part(worldScale.y, p.y), part(worldScale.z, p.z)};
}

void PoseCharacter(GameObject& character, const CharacterInstantiationData& record) {
    // The character must already hang under its final parent, since the local scale is worked out
    // from that parent.
    character.transform().SetLocalScale(LocalScaleFor(record.scale, character.transform().parent()));
    if (CharacterAnims* anims = character.GetComponent<CharacterAnims>()) {
        anims->anim = record.anim;
        anims->PlayAnim(anims->anim);
    }
}

// The holder sits exactly on its bone; the prop then takes its place under it.
GameObject* AttachProp(GameObject& holder, SceneNode& attachment, const BodyObjects& prop) {
    holder.transform().SetParent(&attachment, false);
    holder.transform().SetLocalPosition(engine::Vec3::zero());
    holder.transform().SetLocalRotation(engine::Quat::Identity());
    return InstantiateInWorldSpace(prop.obj, holder.transform());
}

void PlaceProp(GameObject& character, GameObject& made, const BodyObjects& prop) {
    prop.SetPropPositions(made.transform());
    if (!prop.isDetachable) return;
    if (auto* objects = character.GetComponentInChildren<CharacterObjects>(true))
        objects->detachables.emplace_back(&made);
}

}  // namespace

void Level::Awake() {
    GameManager* manager = GameManager::Instance;
    // The path has to be set before ResetPath, which reads its first two points to place and turn
    // the rig. Without a rig the level warns, then still sets its sky and spawns its characters.
    if (manager && manager->player) {
        manager->player->path = path;
        manager->player->ResetPath();
    } else {
        Log::Warning("Level \"" + gameObject().name +
                     "\": no GameManager with a player rig in the scene; the rig was not placed");
    }
    SetSkybox();
    if (isInstantiatedLevel) StartRoutine(InstantiateCharacters());
}

void Level::OnEnable() { EventManager::HitEvents::CharacterDeath.Subscribe(this, &Level::UpdateStageStatus); }

void Level::OnDisable() { EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &Level::UpdateStageStatus); }

void Level::Start() {
    LevelAnalytics::Send(engine::GAProgressionStatus::Start);
    // Tested for equality, so the tutorial is asked for at progress 3 and not at 4. A retry
    // creates the level anew at the same progress and asks again.
    if (UserPrefs::LevelsPlayed() == kShopTutorialLevel) {
        if (ShopTutorial::Instance) ShopTutorial::Instance->StartTutorial();
        else Log::Warning("Level \"" + gameObject().name + "\": no ShopTutorial in the scene to start");
    }
    if (AdsManager::Instance) AdsManager::Instance->LoadInterstitialAd(kInterstitialPreloadDelay);
    else Log::Warning("Level \"" + gameObject().name + "\": no AdsManager to preload an interstitial");
}

void Level::SetSkybox() {
    std::shared_ptr<const engine::Material> sky;
    if (_skyboxData) sky = _skyboxData->GetSkybox(skyboxType);
    else Log::Warning("Level \"" + gameObject().name + "\": no sky table; the scene has no sky");
    // The scene gets its own copy, so nothing that tints the sky can write into the shared asset.
    engine::RenderSettings::SetSkybox(sky ? std::make_shared<engine::Material>(*sky) : nullptr);
}

// Advances at most one stage per death. With two stages, clearing stage 0 makes currentStageNum 1
// and clearing stage 1 makes it 2, the list's length; from then on CheckIfStageClear returns false
// and later deaths raise nothing.
void Level::UpdateStageStatus(engine::RagdollHandle*) {
    if (!CheckIfStageClear()) return;
    EventManager::Movement::MoveToNextStage.Raise();
    currentStageNum = std::clamp(currentStageNum + 1, 0, static_cast<int>(stages.size()));
}

bool Level::CheckIfStageClear() const {
    if (currentStageNum < 0 || currentStageNum >= static_cast<int>(stages.size())) return false;
    return CheckIfSpecificStageClear(stages[static_cast<size_t>(currentStageNum)]);
}

bool Level::CheckIfSpecificStageClear(const Stage& stage) const { return stage.AllDead(); }

// The rig can arrive after the level has moved on: at stage 1 with currentStageNum already 2 it
// may leave at once. With three stages, stage 3 is past the list; currentStageNum ends at 3, which
// is not greater, so the range check refuses it.
bool Level::IsStageClearAtStop(int stage) const {
    // Cleared from afar while the rig was on its way: the rig does not wait for the next stage here.
    if (currentStageNum > stage) return true;
    if (stage < 0 || stage >= static_cast<int>(stages.size())) return false;
    return CheckIfSpecificStageClear(stages[static_cast<size_t>(stage)]);
}

// Pairs stops and stages by the order in which GetComponentsInChildren returns the stops, without
// consulting `path`, so that order has to match the travel order. Each stop gets a copy: after an
// edit to `stages` the command must be run again.
void Level::Set() {
    std::vector<PathAction*> stops;
    for (PathAction* action : gameObject().GetComponentsInChildren<PathAction>())
        if (action->action == PathActions::Stop) stops.push_back(action);
    for (size_t i = 0; i < stops.size(); ++i) {
        if (i < stages.size()) {
            stops[i]->stage = stages[i];
            continue;
        }
        Log::Error("Level \"" + gameObject().name + "\": SetStages: the stop \"" + stops[i]->gameObject().name +
                   "\" (stop " + std::to_string(i) + ") has no stage; the level has " + std::to_string(stages.size()));
    }
}

std::string Level::Where(size_t stage, size_t record) const {
    return "Level \"" + gameObject().name + "\": stages[" + std::to_string(stage) + "].characterInstantiationData[" +
           std::to_string(record) + "]";
}

// Guards the two fields a spawn cannot do without: the prefab to create, and the transform whose
// position and rotation place it.
bool Level::CheckRecord(const CharacterInstantiationData& record, const std::string& where) const {
    if (!record.characterPrefab) {
        Log::Error(where + " has no characterPrefab; skipped");
        return false;
    }
    if (!record.targetTransform) {
        Log::Error(where + " has no targetTransform; skipped");
        return false;
    }
    return true;
}

SceneNode* Level::ParentFor(const CharacterInstantiationData& record) {
    if (record.parent) return record.parent;
    if (charactersParent) return charactersParent;
    // Everything a level spawns dies with it, so with no parent named the level root holds it.
    return &transform();
}

SceneNode* Level::AttachmentNode(engine::RagdollHandle* ragdoll, GameObject& character, engine::BoneId bone,
                                 const std::string& where) const {
    // Unknown means no particular bone: the prop hangs on the ragdoll's own node, or on the
    // character if it has no ragdoll. A named bone needs a ragdoll that has it; otherwise the null
    // result makes the spawn skip this prop.
    if (bone == engine::BoneId::Unknown) return ragdoll ? &ragdoll->transform() : &character.transform();
    SceneNode* node = ragdoll ? ragdoll->GetSourceBone(bone) : nullptr;
    if (!node)
        Log::Error(where + ": the character \"" + character.name + "\" has " +
                   (ragdoll ? "no source bone " : "no ragdoll to give the bone ") + engine::EnumName(bone) +
                   "; the prop is skipped");
    return node;
}

// Last step of a record, so a character joins its stage only after its props have been dealt with.
// One without CharacterStates stays in the level, unlisted.
void Level::AddToStage(size_t stage, GameObject& character, const std::string& where) {
    CharacterStates* states = character.GetComponent<CharacterStates>();
    if (!states) {
        Log::Error(where + ": the character \"" + character.name +
                   "\" has no CharacterStates; it does not count for its stage");
        return;
    }
    stages[stage].characterStates.emplace_back(states);
}

// Handles one record at a time. Each character costs one frame's wait and each fully placed prop
// three more, so a character with two props joins its stage after seven waits. Objects held across
// a wait may be destroyed meanwhile, which is why they are kept in a Ref or NodeRef and tested
// again before use.
engine::Routine Level::InstantiateCharacters() {
    for (size_t s = 0; s < stages.size(); ++s) {
        for (size_t r = 0; r < stages[s].characterInstantiationData.size(); ++r) {
            // Copied: the routine waits between its steps, and the list may change meanwhile.
            const CharacterInstantiationData record = stages[s].characterInstantiationData[r];
            const std::string where = Where(s, r);
            if (!CheckRecord(record, where)) continue;
            // Made under its parent at once, so that a level removed while the spawn waits takes
            // it along.
            Ref<GameObject> character =
                engine::Resources::Instantiate(record.characterPrefab, record.targetTransform->position(),
                                               record.targetTransform->rotation(), ParentFor(record));
            if (!character) continue;
            co_await engine::NextFrame{};
            if (!character) continue;
            PoseCharacter(*character, record);
            // The character is tested on each pass because it can vanish during the waits below; a
            // pass that is cut short by this comes back here and the loop ends.
            for (size_t p = 0; p < record.props.size() && character; ++p) {
                const BodyObjects& prop = record.props[p];
                const std::string propWhere = where + ".props[" + std::to_string(p) + "]";
                if (!prop.obj) {
                    Log::Error(propWhere + " has no obj; skipped");
                    continue;
                }
                const Ref<engine::RagdollHandle> ragdoll = character->GetComponent<engine::RagdollHandle>();
                co_await engine::NextFrame{};
                if (!character) break;
                const engine::NodeRef attachment = AttachmentNode(ragdoll, *character, prop.bone, propWhere);
                if (!attachment) continue;
                // On its bone from the start: it goes with the bone, or with the level.
                Ref<GameObject> holder = world().CreateGameObject("Prop", attachment);
                co_await engine::NextFrame{};
                if (!holder || !attachment) continue;
                Ref<GameObject> made = AttachProp(*holder, *attachment, prop);
                if (!made) continue;
                co_await engine::NextFrame{};
                if (made && character) PlaceProp(*character, *made, prop);
            }
            if (character) AddToStage(s, *character, where);
        }
    }
}
