#pragma once
#include <string>
#include <vector>

#include "game/SkyboxData.h"
#include "game/Stage.h"
#include "platform/content/AssetRef.h"
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class RagdollHandle;
}

// The root of a level: its rail path, its sky and its stages in play order. It watches deaths
// and tells the rail mover to move on when the stage being fought is clear. Instantiated levels
// spawn their characters from the stages' records, one after another over several frames.
class Level : public engine::Behaviour {
public:
    SkyBoxType skyboxType = SkyBoxType::Type1;
    engine::AssetRef<SkyboxData> _skyboxData;  // the sky table
    std::vector<engine::NodeRef> path;         // rail points in travel order (at least two)
    int currentStageNum = 0;                   // the stage being fought; = stages.size() once all are clear
    bool isInstantiatedLevel = false;          // "Instantiation Data"
    std::vector<Stage> stages;                 // stage i belongs to the i-th stop
    engine::NodeRef charactersParent;          // default parent of spawned characters

    void SetSkybox();
    engine::Routine InstantiateCharacters();
    // Heard on HitEvents.CharacterDeath, from any character; the payload is not used.
    void UpdateStageStatus(engine::RagdollHandle* ragdoll);
    // Whether every character of the current stage is dead; false when there is no current
    // stage (all are cleared already).
    bool CheckIfStageClear() const;
    // The one answer the rail mover gets at a stop: whether the rig may leave the stop of `stage`
    // (its place among the stops). A stage the level has moved past is clear; otherwise every
    // character of that stage must be dead. A stop beyond the stages is never clear.
    bool IsStageClearAtStop(int stage) const;
    bool CheckIfSpecificStageClear(const Stage& stage) const;
    // "SetStages" (authoring): hands stages[i] to the i-th stop of the path.
    void Set();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    std::string Where(size_t stage, size_t record) const;
    bool CheckRecord(const CharacterInstantiationData& record, const std::string& where) const;
    engine::SceneNode* ParentFor(const CharacterInstantiationData& record);
    // Where a prop of that bone hangs on the character; null (logged) when there is no such place.
    engine::SceneNode* AttachmentNode(engine::RagdollHandle* ragdoll, engine::GameObject& character,
                                      engine::BoneId bone, const std::string& where) const;
    void AddToStage(size_t stage, engine::GameObject& character, const std::string& where);
};
