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
// rig's twist and swing limits (rest pose = no turn), and the muscle: a servo on each turning
// axis that drives the bone toward a target turn with a bounded torque (so it holds the pose
// until the load is too much for it, and never destabilises the solver), and otherwise a
// friction that resists turning up to a smaller torque. In a Bullet world only while attached;
// both bodies must outlive that.
class RagdollJoint {
public:
    // `scale`: metres per rig unit (the character's scale); `iterations` and `erp` as in
    // RagdollSettings; `load`: the turning inertia the muscle moves, kg·m² (the bone and all that
    // hangs on it, about the pivot).
    RagdollJoint(Rigidbody& parent, Rigidbody& child, const RigBone& bone, float scale, int iterations, float erp,
                 float load);
    ~RagdollJoint();
    RagdollJoint(const RagdollJoint&) = delete;
    RagdollJoint& operator=(const RagdollJoint&) = delete;

    // A pose may hold a bone beyond the rig's limits: a limit it is beyond opens to where the
    // bone is when the joint is attached, then closes back at `rate` (rad/s) with Tighten, so
    // the bone is eased back in range instead of snapping within one step.
    void Attach(btDiscreteDynamicsWorld& world);
    // `turn` (the child's against the parent's, as SetTarget takes it) moved a hair off the middle
    // angle's extreme, where two of the constraint's axes line up and leave it none to solve
    // along (the step would come out NaN); any other turn as it is. For a pose before Attach.
    Quat OffTurningPoint(Quat turn) const;
    void Detach();
    bool attached() const { return world_ != nullptr; }
    void Tighten(float dt, float rate);
    bool relaxed() const { return relaxed_; }
    // Before each physics step (once its pushes and muscles are set): leaves the limits the bone
    // cannot reach before the next look out of the solve; `all` keeps every one in.
    void WatchLimits(float dt, bool all);
    // How far the solve lets the joint give: the most the bone stands beyond a limit in use (rad),
    // and the gap that opens between the two bodies' pivots (m).
    float LimitSlip() const;
    float PivotGap() const;

    // The turn of the child's node in its parent's node frame that the muscle drives toward (a
    // ball joint: the place follows from the pivot).
    void SetTarget(Quat localRotation);
    // Torques as angular accelerations of the load (rad/s², so N·m per kg·m²): the muscle's
    // (driving toward the target at up to `speed` rad/s) and the friction's (braking any turn);
    // the stronger of the two acts. 0 and 0 leave the joint free.
    void SetMuscle(float strength, float friction, float speed);
    float load() const { return load_; }
    btGeneric6DofSpring2Constraint& constraint() { return *joint_; }

private:
    void Measure(Quat turn, float (&angles)[3]) const;

    std::unique_ptr<btGeneric6DofSpring2Constraint> joint_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    void ApplyLimits();

    int order_ = 0;     // the constraint's Euler order (Bullet's RotateOrder)
    Quat towardChild_;  // the joint frame in the parent body, inverted
    Quat childFrame_;   // the joint frame in the child body
    Vec3 parentCom_;
    Vec3 childCom_;
    float load_ = 0;
    float low_[3] = {}, high_[3] = {};    // the rig's limits, rad
    float open_[3] = {}, close_[3] = {};  // the limits in use (wider while relaxed)
    bool skipped_[3] = {};                // limits left out of the coming solve
    int middle_ = 0;
    bool relaxed_ = false;
};

}  // namespace engine
