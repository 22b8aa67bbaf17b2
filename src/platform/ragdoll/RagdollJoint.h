#pragma once
#include <memory>

#include "platform/anim/RigBone.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class btDiscreteDynamicsWorld;
class btGeneric6DofSpring2Constraint;

namespace engine {

class Rigidbody;

// The joint between a bone's body and its parent's: a ball joint at the bone's origin with the
// rig's twist and swing limits (rest pose = no turn), and the muscle: a spring on each turning
// axis toward a target turn of the bone against its parent. It is in a Bullet world only while
// attached; both bodies must outlive that.
class RagdollJoint {
public:
    // `scale`: metres per rig unit (the character's scale); `iterations` and `erp` as in
    // RagdollSettings.
    RagdollJoint(Rigidbody& parent, Rigidbody& child, const RigBone& bone, float scale, int iterations, float erp);
    ~RagdollJoint();
    RagdollJoint(const RagdollJoint&) = delete;
    RagdollJoint& operator=(const RagdollJoint&) = delete;

    void Attach(btDiscreteDynamicsWorld& world);
    void Detach();
    bool attached() const { return world_ != nullptr; }

    // The turn (and place, node units times scale) of the child's node in its parent's node frame
    // that the muscle pulls toward.
    void SetTarget(Quat localRotation, Vec3 localPosition);
    // The muscle as a natural frequency (rad/s) and a fraction of critical damping; a frequency
    // of 0 leaves only `friction`: a damper on the joint's turning, in 1/s (0: free).
    void SetMuscle(float frequency, float dampingRatio, float friction);
    // The reduced moment of inertia of the two bodies about the joint, kg·m², which the muscle's
    // stiffness is scaled by.
    float inertia() const { return inertia_; }
    btGeneric6DofSpring2Constraint& constraint() { return *constraint_; }

private:
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    Vec3 parentCom_;
    Vec3 childCom_;
    float inertia_ = 0;
    bool springsOn_ = false;
};

}  // namespace engine
