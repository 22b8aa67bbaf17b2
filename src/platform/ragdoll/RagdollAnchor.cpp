#include "platform/ragdoll/RagdollAnchor.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

RagdollAnchor::RagdollAnchor(Rigidbody& anchor) : com_(anchor.centerOfMass()) {
    btRigidBody& body = *anchor.bulletBody();
    constraint_ =
        std::make_unique<btGeneric6DofSpring2Constraint>(body, btTransform(btQuaternion::getIdentity(), ToBt(-com_)));
    for (int axis = 0; axis < 6; ++axis) constraint_->setLimit(axis, 0, 0);
}

RagdollAnchor::~RagdollAnchor() { Detach(); }

void RagdollAnchor::Attach(btDiscreteDynamicsWorld& world) {
    if (world_ == &world) return;
    Detach();
    world.addConstraint(constraint_.get(), false);
    world_ = &world;
}

void RagdollAnchor::Detach() {
    if (!world_) return;
    world_->removeConstraint(constraint_.get());
    world_ = nullptr;
}

// A locked joint made soft: the error reduction and constraint force mixing of a spring k with
// damper c over a step h (ERP = hk / (hk + c), CFM = 1 / (hk + c)), which the solver treats
// implicitly, so any stiffness stays stable.
void RagdollAnchor::Pull(Vec3 position, Quat rotation, float stiffness, float damping, float angularStiffness,
                         float angularDamping, float dt) {
    constraint_->setFrames(btTransform(ToBt(rotation), ToBt(position)), constraint_->getFrameOffsetB());
    auto soften = [&](int axis, float k, float c) {
        const float sum = dt * k + c;
        constraint_->setParam(BT_CONSTRAINT_STOP_ERP, sum > 0 ? dt * k / sum : 0, axis);
        constraint_->setParam(BT_CONSTRAINT_STOP_CFM, sum > 0 ? 1.0f / sum : 1.0f, axis);
    };
    for (int axis = 0; axis < 3; ++axis) {
        soften(axis, stiffness, damping);
        soften(3 + axis, angularStiffness, angularDamping);
    }
}

}  // namespace engine
