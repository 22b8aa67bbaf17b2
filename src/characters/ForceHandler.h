#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace engine {
class BoneHandle;
class SceneNode;
}  // namespace engine

// Throws a struck character: an impulse away from the hitter and upward on the bone and the
// whole body, the ragdoll into its fall, and a haptic. A scene component; every enabled one
// answers every force event, whoever the bone belongs to, so a scene has one.
class ForceHandler : public engine::Behaviour {
public:
    static constexpr float kLiftMin = 0.5f;      // the random lift added to the direction's y,
    static constexpr float kLiftMax = 1.0f;      // both ends included
    static constexpr float kBodySpread = 0.05f;  // seconds over which the whole body takes the impulse
    static constexpr float kBoneSpread = 0.4f;   // seconds over which the struck bone takes it again
    static constexpr float kAnimatorOff = 4.0f;  // seconds until the ragdoll's animator goes off

    float forceAmount = 0;  // the scale of ApplyForce and ApplyForcePunch; set in the scene

    // ApplyForce and ApplyForcePunch: Push with forceAmount.
    void ApplyForce(engine::BoneHandle* bone, engine::SceneNode* hit);
    // ApplyCustomForce (slime ball, knock-on): Push with `amount`.
    void ApplyCustomForce(engine::BoneHandle* bone, engine::SceneNode* hit, float amount);

    // The impulse for a bone at `bone` struck from `hitter` with scale `scale` and lift `lift`:
    // (dir.x, dir.y + lift, dir.z) * scale, dir the unit vector from hitter to bone (zero when
    // they are within 0.00001).
    static engine::Vec3 ImpulseFor(engine::Vec3 bone, engine::Vec3 hitter, float scale, float lift);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Push(engine::BoneHandle* bone, engine::SceneNode* hit, float scale);
};
