#pragma once
#include "platform/core/Component.h"
#include "platform/ragdoll/IBoneCollisionReceiver.h"

namespace engine {
class RagdollHandle;
}

// A violent fall the first time one of this character's bones touches something tagged "Hit" or
// "Breakable": knocked over, limp at once, spun and flung. Once per character.
class PunchCollision : public engine::Behaviour, public engine::IBoneCollisionReceiver {
public:
    static constexpr float kImpactScale = 100;
    static constexpr float kImpactSeconds = 0.4f;
    static constexpr float kLimpPower = 0.01f, kLimpSeconds = 0.01f;
    static constexpr float kFallPower = 60, kFallForward = 10;
    static constexpr float kSpin = 5000, kFling = 50, kLift = 250;

    bool isAlreadyCollided = false;

    void OnBoneCollisionEnter(engine::BoneHandle& bone, const engine::Collision& contact) override;

private:
    void Fling(engine::RagdollHandle& ragdoll, bool fromRight);
};
