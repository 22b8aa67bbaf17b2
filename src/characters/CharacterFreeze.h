#pragma once
#include "platform/content/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Material;
class Mesh;
class RagdollHandle;
class SceneNode;
class SkinnedMeshRenderer;
}  // namespace engine
class Destructible;

// Turns this character into an ice statue when the freezing hand freezes it: the ragdoll and the
// animator stop, the posed body is baked into one still mesh with the ice look, and the statue
// breaks into flying chunks at the hand's second touch or by itself a little later, which kills
// the character (without pay).
class CharacterFreeze : public engine::Behaviour {
public:
    static constexpr float kBreakDamage = 100;

    engine::Ref<engine::RagdollHandle> ragdoll;
    engine::Ref<engine::Animator> characterAnimator;
    engine::AssetRef<engine::Material> freezeMat;             // the ice look
    engine::Ref<engine::SkinnedMeshRenderer> targetRenderer;  // the body mesh
    engine::Ref<Destructible> _bakedDestructible;
    engine::Ref<engine::GameObject> bakedObj;
    bool isDestroyed = false;
    float autoDestructTime = 1.5f;  // seconds from the bake to the break

    void SetReadyToCut(engine::SceneNode* charTransform);
    void Destruct(engine::SceneNode* targetObj);
    engine::Routine ChangeStatesSlowly();
    void ChangeTexture();
    void ConvertSkinnedToMesh(engine::SkinnedMeshRenderer& skinned);
    void TakeAlongParts(engine::Mesh& baked, const engine::SkinnedMeshRenderer& body);
    void AddDestructable(engine::GameObject& newObj);
    void AutoDestruct();

    bool cutPending() const { return cutPending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool cutPending_ = false;  // a cut that came before the bake, carried out by it
};
