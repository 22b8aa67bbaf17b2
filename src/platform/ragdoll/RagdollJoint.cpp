#include "platform/ragdoll/RagdollJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Euler decompositions break down as their middle angle nears 90°: the middle axis is the one
// with the smallest range, and it never opens wider than this.
constexpr float kMiddleLimit = 85.0f;
// How far ahead WatchLimits looks for a limit: a margin, and the bodies' relative spin carried
// over a number of steps; and the least cosine of the middle angle it divides by.
constexpr float kLimitMargin = 0.1f;  // rad
constexpr float kLookAheadSteps = 2.0f;
constexpr float kLeastMiddleCos = 0.1f;
// Below this cosine of the middle angle the constraint's axes are lost in rounding; a turn of
// one degree moves a pose well clear of that and is not seen.
constexpr float kLeastAttachCos = 1e-3f;
constexpr float kTurningPointNudge = 1.0f;  // degrees

// Columns: twist axis, swing1 axis, and the swing2 axis across both.
btMatrix3x3 LimitBasis(const RigJointLimits& limits) {
    Vec3 x = limits.axis.Normalized();
    if (x == Vec3::zero()) x = Vec3::up();
    Vec3 y = limits.swingAxis - x * Vec3::Dot(limits.swingAxis, x);
    if (y.SqrMagnitude() < 1e-8f)
        y = std::fabs(x.y) < 0.9f ? Vec3::Cross(x, Vec3::up()) : Vec3::Cross(x, Vec3::right());
    y.Normalize();
    const Vec3 z = Vec3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

float Reach(float low, float high) { return std::max(std::fabs(low), std::fabs(high)); }

RotateOrder OrderFor(const RigJointLimits& l, int& middle) {
    const float twist = Reach(l.lowTwist, l.highTwist), s1 = std::fabs(l.swing1), s2 = std::fabs(l.swing2);
    if (twist <= s1 && twist <= s2) {
        middle = 0;
        return RO_YXZ;
    }
    if (s1 <= s2) {
        middle = 1;
        return RO_XYZ;
    }
    middle = 2;
    return RO_XZY;
}

}  // namespace

RagdollJoint::RagdollJoint(Rigidbody& parent, Rigidbody& child, const RigBone& bone, float scale, int iterations,
                           float erp, float load)
    : parentCom_(parent.centerOfMass()), childCom_(child.centerOfMass()), load_(std::max(0.0f, load)) {
    btRigidBody& a = *parent.bulletBody();
    btRigidBody& b = *child.bulletBody();
    const btMatrix3x3 basis = LimitBasis(bone.limits);
    const btTransform inParent(btMatrix3x3(ToBt(bone.localRotation)) * basis,
                               ToBt(bone.localPosition * scale - parentCom_));
    const btTransform inChild(basis, ToBt(-childCom_));
    int middle = 0;
    const RotateOrder order = OrderFor(bone.limits, middle);
    btQuaternion parentFrame, childFrame;
    inParent.getBasis().getRotation(parentFrame);
    basis.getRotation(childFrame);
    order_ = order;
    towardChild_ = ToQuat(parentFrame).Inverse();
    childFrame_ = ToQuat(childFrame);
    joint_ = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, inParent, inChild, order);
    for (int axis = 0; axis < 3; ++axis) joint_->setLimit(axis, 0, 0);
    float low[3] = {bone.limits.lowTwist, -std::fabs(bone.limits.swing1), -std::fabs(bone.limits.swing2)};
    float high[3] = {bone.limits.highTwist, std::fabs(bone.limits.swing1), std::fabs(bone.limits.swing2)};
    low[middle] = std::max(low[middle], -kMiddleLimit);
    high[middle] = std::min(high[middle], kMiddleLimit);
    middle_ = middle;
    for (int axis = 0; axis < 3; ++axis) {
        low_[axis] = open_[axis] = low[axis] * kDegToRad;
        high_[axis] = close_[axis] = high[axis] * kDegToRad;
    }
    ApplyLimits();
    if (iterations > 0) joint_->setOverrideNumSolverIterations(iterations);
    if (erp > 0 && erp <= 1)
        for (int axis = 0; axis < 6; ++axis) joint_->setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);
}

RagdollJoint::~RagdollJoint() { Detach(); }

void RagdollJoint::Attach(btDiscreteDynamicsWorld& world) {
    if (world_ == &world) return;
    Detach();
    joint_->calculateTransforms();
    relaxed_ = false;
    for (bool& skipped : skipped_) skipped = false;
    const float middleReach = kMiddleLimit * kDegToRad;
    for (int axis = 0; axis < 3; ++axis) {
        float angle = static_cast<float>(joint_->getAngle(axis));
        if (axis == middle_) angle = std::clamp(angle, -middleReach, middleReach);
        open_[axis] = std::min(low_[axis], angle);
        close_[axis] = std::max(high_[axis], angle);
        relaxed_ = relaxed_ || open_[axis] < low_[axis] || close_[axis] > high_[axis];
    }
    ApplyLimits();
    world.addConstraint(joint_.get(), true);
    world_ = &world;
}

Quat RagdollJoint::OffTurningPoint(Quat turn) const {
    float angles[3];
    Measure(turn, angles);
    float best = std::cos(angles[middle_]);
    if (best >= kLeastAttachCos) return turn;
    Quat off = turn;
    for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) {
        for (float sign : {1.0f, -1.0f}) {
            const Quat candidate = turn * Quat::AngleAxis(sign * kTurningPointNudge, axis);
            Measure(candidate, angles);
            if (const float c = std::cos(angles[middle_]); c > best) {
                best = c;
                off = candidate;
            }
        }
    }
    return off;
}

void RagdollJoint::Tighten(float dt, float rate) {
    if (!relaxed_) return;
    relaxed_ = false;
    for (int axis = 0; axis < 3; ++axis) {
        open_[axis] = std::min(open_[axis] + rate * dt, low_[axis]);
        close_[axis] = std::max(close_[axis] - rate * dt, high_[axis]);
        relaxed_ = relaxed_ || open_[axis] < low_[axis] || close_[axis] > high_[axis];
    }
    ApplyLimits();
}

// The constraint solves both sides of a ranged limit at every pass, however far inside the range
// the bone is, and the solve's cost grows with its rows: a limit the bone cannot reach before the
// next look is left out (the solver would have found no push in it). The outer Euler angles turn
// faster than the bodies as the middle one nears its extreme. A resting joint keeps every limit,
// so the step that wakes it (a hit) meets them all.
void RagdollJoint::WatchLimits(float dt, bool all) {
    const btRigidBody& a = joint_->getRigidBodyA();
    const btRigidBody& b = joint_->getRigidBodyB();
    bool changed = false;
    if (all || (!a.isActive() && !b.isActive())) {
        for (int axis = 0; axis < 3; ++axis) changed = std::exchange(skipped_[axis], false) || changed;
    } else {
        float angles[3];
        Measure(ToQuat(a.getOrientation().inverse() * b.getOrientation()), angles);
        const float spin = static_cast<float>((b.getAngularVelocity() - a.getAngularVelocity()).length());
        const float middleCos = std::cos(angles[middle_]);
        const float reach = (kLimitMargin + kLookAheadSteps * spin * dt) / std::max(middleCos, kLeastMiddleCos);
        for (int axis = 0; axis < 3; ++axis) {
            const float angle = angles[axis];
            const bool skip = open_[axis] < close_[axis] && angle - open_[axis] > reach && close_[axis] - angle > reach;
            changed = std::exchange(skipped_[axis], skip) != skip || changed;
        }
    }
    if (changed) ApplyLimits();
}

float RagdollJoint::LimitSlip() const {
    float angles[3];
    Measure(ToQuat(joint_->getRigidBodyA().getOrientation().inverse() * joint_->getRigidBodyB().getOrientation()),
            angles);
    float slip = 0;
    for (int axis = 0; axis < 3; ++axis)
        slip = std::max({slip, open_[axis] - angles[axis], angles[axis] - close_[axis]});
    return slip;
}

float RagdollJoint::PivotGap() const {
    const btVector3 a = joint_->getRigidBodyA().getWorldTransform() * joint_->getFrameOffsetA().getOrigin();
    const btVector3 b = joint_->getRigidBodyB().getWorldTransform() * joint_->getFrameOffsetB().getOrigin();
    return static_cast<float>((a - b).length());
}

void RagdollJoint::ApplyLimits() {
    for (int axis = 0; axis < 3; ++axis) {
        if (skipped_[axis]) joint_->setLimit(3 + axis, 1, -1);  // low above high: no limit rows
        else joint_->setLimit(3 + axis, open_[axis], close_[axis]);
    }
}

void RagdollJoint::Detach() {
    if (!world_) return;
    world_->removeConstraint(joint_.get());
    world_ = nullptr;
}

// The same Euler measure the constraint takes of its bodies' relative turn, taken of any turn of
// the child's node against the parent's straight from the two joint frames.
void RagdollJoint::Measure(Quat turn, float (&angles)[3]) const {
    const btMatrix3x3 relative(ToBt(towardChild_ * turn * childFrame_));
    btVector3 euler;
    switch (static_cast<RotateOrder>(order_)) {
        case RO_XYZ: btGeneric6DofSpring2Constraint::matrixToEulerXYZ(relative, euler); break;
        case RO_XZY: btGeneric6DofSpring2Constraint::matrixToEulerXZY(relative, euler); break;
        default: btGeneric6DofSpring2Constraint::matrixToEulerYXZ(relative, euler); break;
    }
    for (int axis = 0; axis < 3; ++axis) angles[axis] = static_cast<float>(euler[axis]);
}

void RagdollJoint::SetTarget(Quat localRotation) {
    float angles[3];
    Measure(localRotation, angles);
    for (int axis = 0; axis < 3; ++axis) joint_->setServoTarget(3 + axis, angles[axis]);
}

void RagdollJoint::SetMuscle(float strength, float friction, float speed) {
    const float drive = std::max(0.0f, strength) * load_;
    const float hold = std::max(0.0f, friction) * load_;
    // One motor per axis: a servo while the muscle is the stronger (its drive resists motion
    // away from the target too), else a brake at the friction's torque.
    for (int axis = 3; axis < 6; ++axis) {
        if (drive > hold) {
            joint_->enableMotor(axis, true);
            joint_->setServo(axis, true);
            joint_->setTargetVelocity(axis, std::max(0.0f, speed));
            joint_->setMaxMotorForce(axis, drive);
        } else if (hold > 0) {
            joint_->enableMotor(axis, true);
            joint_->setServo(axis, false);
            joint_->setTargetVelocity(axis, 0);
            joint_->setMaxMotorForce(axis, hold);
        } else {
            joint_->enableMotor(axis, false);
        }
    }
}

}  // namespace engine
