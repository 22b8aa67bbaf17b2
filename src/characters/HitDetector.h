#pragma once
#include <limits>
#include <vector>

#include "platform/anim/BoneId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace engine {
class Collider;
class RagdollHandle;
}  // namespace engine

// A generous box around a character (the box collider on this object): a weapon's ray that lands
// on it is turned into the bone collider nearest the point, so the player need not touch a thin
// limb exactly. The weapon disables the box before it asks, so every later ray reaches the bones
// and a detector is asked once in its life. The box goes when its character dies.
class HitDetector : public engine::Behaviour {
public:
    engine::Ref<engine::RagdollHandle> _ragdoll;  // the character's; set in the template
    std::vector<engine::BoneId> bonesToIgnore;    // bones a box hit never resolves to
    engine::Ref<engine::Collider> _closestCollider;
    float _closestDistance = std::numeric_limits<float>::max();

    // The collider of the ragdoll's bones whose object origin is nearest to `point` (bone order,
    // then collider order; the first of equals stays), skipping ignored bones; none when no bone
    // has one. The best found so far is kept across calls, never reset.
    engine::Collider* GetClosestHitCollider(engine::Vec3 point);
    bool IsIgnoreBone(engine::BoneId targetBone) const;
    // CharacterDeath: for this character, deactivates this object (the box with it).
    void DisableObject(engine::RagdollHandle* r);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
