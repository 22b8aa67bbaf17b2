#include "platform/ragdoll/RagdollJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Euler decompositions break down as their middle angle nears 90°: the middle axis is the one
// with the smallest range, and it never opens wider than this.
constexpr float kMiddleLimit = 85.0f;

// Columns: twist axis, swing1 axis, and the swing2 axis across both.
btMatrix3x3 LimitBasis(const RigJointLimits& limits) {
    Vec3 x = limits.axis.Normalized();
    if (x == Vec3::zero()) x = Vec3::up();
    Vec3 y = limits.swingAxis - x * Vec3::Dot(limits.swingAxis, x);
    if (y.SqrMagnitude() < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vec3::Cross(x, Vec3::up()) : Vec3::Cross(x, Vec3::right());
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

// Inertia of a body turning about `pivot` (body frame): its own about the centre plus m·r².
float InertiaAbout(const Rigidbody& rb, btRigidBody& body, const btVector3& pivot) {
    btVector3 local(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(rb.mass(), local);
    const float own = static_cast<float>((local.x() + local.y() + local.z()) / 3.0);
    return own + rb.mass() * static_cast<float>(pivot.length2());
}

}  // namespace

RagdollJoint::RagdollJoint(Rigidbody& parent, Rigidbody& child, const RigBone& bone, float scale, int iterations,
                           float erp) {
    parentCom_ = parent.centerOfMass();
    childCom_ = child.centerOfMass();
    btRigidBody& a = *parent.bulletBody();
    btRigidBody& b = *child.bulletBody();
    const btMatrix3x3 basis = LimitBasis(bone.limits);
    const btTransform inParent(btMatrix3x3(ToBt(bone.localRotation)) * basis,
                               ToBt(bone.localPosition * scale - parentCom_));
    const btTransform inChild(basis, ToBt(-childCom_));
    int middle = 0;
    const RotateOrder order = OrderFor(bone.limits, middle);
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, inParent, inChild, order);
    for (int axis = 0; axis < 3; ++axis) constraint_->setLimit(axis, 0, 0);
    float low[3] = {bone.limits.lowTwist, -std::fabs(bone.limits.swing1), -std::fabs(bone.limits.swing2)};
    float high[3] = {bone.limits.highTwist, std::fabs(bone.limits.swing1), std::fabs(bone.limits.swing2)};
    low[middle] = std::max(low[middle], -kMiddleLimit);
    high[middle] = std::min(high[middle], kMiddleLimit);
    for (int axis = 0; axis < 3; ++axis) constraint_->setLimit(3 + axis, low[axis] * kDegToRad, high[axis] * kDegToRad);
    if (iterations > 0) constraint_->setOverrideNumSolverIterations(iterations);
    if (erp > 0 && erp <= 1)
        for (int axis = 0; axis < 6; ++axis) constraint_->setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);

    const float ia = InertiaAbout(parent, a, inParent.getOrigin());
    const float ib = InertiaAbout(child, b, inChild.getOrigin());
    inertia_ = ia + ib > 0 ? ia * ib / (ia + ib) : 0;
}

RagdollJoint::~RagdollJoint() { Detach(); }

void RagdollJoint::Attach(btDiscreteDynamicsWorld& world) {
    if (world_ == &world) return;
    Detach();
    world.addConstraint(constraint_.get(), true);
    world_ = &world;
}

void RagdollJoint::Detach() {
    if (!world_) return;
    world_->removeConstraint(constraint_.get());
    world_ = nullptr;
}

void RagdollJoint::SetTarget(Quat localRotation, Vec3 localPosition) {
    // The constraint measures turns in its own Euler order; let it measure the target too, then
    // put its state back for the solver.
    const btTransform parentFrame = btTransform::getIdentity();
    const btTransform childFrame(ToBt(localRotation), ToBt(localPosition - parentCom_ + localRotation * childCom_));
    constraint_->calculateTransforms(parentFrame, childFrame);
    btScalar angles[3];
    for (int axis = 0; axis < 3; ++axis) angles[axis] = constraint_->getAngle(axis);
    constraint_->calculateTransforms();
    for (int axis = 0; axis < 3; ++axis) constraint_->setEquilibriumPoint(3 + axis, angles[axis]);
}

void RagdollJoint::SetMuscle(float frequency, float dampingRatio, float friction) {
    frequency = std::max(0.0f, frequency);
    const float stiffness = frequency * frequency * inertia_;
    const float damping = (2.0f * std::max(0.0f, dampingRatio) * frequency + std::max(0.0f, friction)) * inertia_;
    if (!(damping > 0)) {
        if (!springsOn_) return;
        for (int axis = 3; axis < 6; ++axis) constraint_->enableSpring(axis, false);
        springsOn_ = false;
        return;
    }
    for (int axis = 3; axis < 6; ++axis) {
        constraint_->enableSpring(axis, true);
        constraint_->setStiffness(axis, stiffness);
        constraint_->setDamping(axis, damping);
    }
    springsOn_ = true;
}

}  // namespace engine
