#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ragdoll/IBoneCollisionReceiver.h"

namespace engine {
class SceneNode;
}

// Once its character has been hit, the body becomes a projectile: every prop a bone touches is
// pushed, and the first other living character it touches is knocked over and killed. That one is
// armed in turn, so a throw into a crowd runs down a chain one character at a time. On the root.
class CharacterCollisions : public engine::Behaviour, public engine::IBoneCollisionReceiver {
public:
    static constexpr float kKnockForce = 15;         // ApplyCustomForce amount of the knock-on
    static constexpr float kKnockMuscleFade = 0.7f;  // seconds to limp
    static constexpr float kKnockFallFade = 0.25f;   // seconds of the cross-fade to "Fall"
    static constexpr float kKnockLookAt = 1;         // LookAt seconds
    static constexpr int kKnockBudget = 1;

    bool isHitted = false;  // armed: OnCharacterHit named this character; never reset
    int32_t hits = 0;       // characters knocked over so far

    // OnCharacterHit: arms the knock-on if `obj` is this root.
    void SetIsHit(engine::SceneNode* obj);
    // Called by the ragdoll for every contact one of this character's bones starts: the
    // knock-on. The bone is not used.
    void OnBoneCollisionEnter(engine::BoneHandle& bone, const engine::Collision& contact) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool IsDead(const engine::BoneHandle& bone);
    void PushProp(engine::GameObject& prop);
    void KnockOver(engine::BoneHandle& other);
};
