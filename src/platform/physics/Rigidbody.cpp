/*
 * Carries a game object's body settings and motion commands over to a Bullet rigid body that
 * Object() makes on first use. Until then setters only store their values, and Object() applies
 * them all when it builds the body; afterwards they write through to Bullet or mark the body
 * dirty, so that the world rebuilds it before the next step or query. Calls that depend on the
 * centre of mass first let the world apply queued collider changes. The Bullet frame stands at the
 * centre of mass, not at the node's origin, so poses and lever arms are converted here. Velocity
 * and force calls do nothing on a kinematic body.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet scales velocity by (1 - d)^dt each step; this d gives the 1 / (1 + drag * dt) that
// game code tunes its drag values against.
float BulletDamping(float drag, float dt) {
    // A dt of 0 would divide by zero in the exponent below.
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and dt 0.02 this is 1 - 1.02^-50, about 0.628. Bullet then scales by (1 -
    // 0.628)^0.02, which is 1 / 1.02 per step.
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// Bullet multiplies forces and impulses by this per axis, so freezing only Y gives (1, 0, 1) and
// cancels whatever acts along Y.
btVector3 Factor(bool frozenX, bool frozenY, bool frozenZ) {
    return {frozenX ? 0.0f : 1.0f, frozenY ? 0.0f : 1.0f, frozenZ ? 0.0f : 1.0f};
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // physics_ is set by the first OnEnable and is not cleared by OnDisable, so a body that is
    // disabled when destroyed still reports itself. This has to run here, while object_ is still
    // alive.
    if (physics_) physics_->impl().BodyGone(*this);
}

PhysicsWorld& Rigidbody::Physics() const { return world().engine().GetSystem<PhysicsWorld>(); }

PhysicsObject& Rigidbody::Object() {
    if (!object_) {
        // object_ must be assigned before the Apply calls below, because they all go through it.
        object_ = std::make_unique<PhysicsObject>(PhysicsObjectKind::Body, gameObject());
        object_->rigidbody = this;
        const SceneNode& node = transform();
        object_->body->setWorldTransform(ToBt(node.position(), node.rotation()));
        // Bullet works out a kinematic body's velocity from the gap between these two transforms;
        // starting them equal avoids a false jump on the first step.
        object_->body->setInterpolationWorldTransform(object_->body->getWorldTransform());
        ApplyMassAndFlags();
        ApplyDamping(Time::fixedDeltaTime());
        ApplyConstraints();
    }
    return *object_;
}

void Rigidbody::SyncIfNeeded() {
    if (physics_) physics_->impl().SyncStructure();  // colliders waiting to join may move the centre
}

// Returns true when the value must be dropped, so callers leave at once. A single NaN or infinity
// passed on to Bullet would spread through the body's velocity and pose.
bool Rigidbody::Reject(Vec3 v, const char* operation) const {
    if (Finite(v)) return false;
    Log::Error(std::string("Rigidbody::") + operation + " on '" + gameObject().name + "': " + v.ToString() +
               " is not a finite vector; ignored");
    return true;
}

void Rigidbody::OnEnable() {
    physics_ = &Physics();
    physics_->impl().BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->impl().BodyDisabled(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Written as !(x > 0) rather than x <= 0 because comparisons with NaN are false: this form
    // rejects NaN too.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::Warning("Rigidbody::SetMass on '" + gameObject().name + "': mass must be a positive number of kg, got " +
                     std::to_string(kilograms) + "; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = kilograms;
    if (object_) ApplyMassAndFlags();
}

void Rigidbody::SetDrag(float value) {
    if (!(value >= 0) || !std::isfinite(value)) {
        Log::Warning("Rigidbody::SetDrag on '" + gameObject().name + "': drag must be 0 or more, got " +
                     std::to_string(value) + "; keeping " + std::to_string(drag_));
        return;
    }
    drag_ = value;
    // The damping is worked out for one step length, so it holds only while the world steps by
    // that same dt.
    if (object_) ApplyDamping(Time::fixedDeltaTime());
}

void Rigidbody::SetAngularDrag(float value) {
    if (!(value >= 0) || !std::isfinite(value)) {
        Log::Warning("Rigidbody::SetAngularDrag on '" + gameObject().name + "': drag must be 0 or more, got " +
                     std::to_string(value) + "; keeping " + std::to_string(angularDrag_));
        return;
    }
    angularDrag_ = value;
    if (object_) ApplyDamping(Time::fixedDeltaTime());
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    // Looks the world up rather than using physics_, which is still null if the Bullet body was
    // made before the first OnEnable.
    if (object_) ApplyGravity(Physics().gravity());
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // Counted only after the equality check above, so setting the same value again does not
    // disturb holders comparing KinematicSwitches().
    kinematicSwitches_.fetch_add(1, std::memory_order_relaxed);
    if (!object_) return;
    if (value) {
        // ApplyMassAndFlags leaves velocities alone, so the speed from its dynamic life would
        // otherwise linger and be reported by velocity().
        object_->body->setLinearVelocity(btVector3(0, 0, 0));
        object_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    ApplyMassAndFlags();
    if (physics_ && object_->registered) physics_->impl().MarkBodyDirty(*this);
}

void Rigidbody::SetDetectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    if (physics_ && object_ && object_->registered) physics_->impl().MarkBodyDirty(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    if (object_) ApplyConstraints();
}

Vec3 Rigidbody::velocity() const { return object_ ? ToVec3(object_->body->getLinearVelocity()) : Vec3::zero(); }

void Rigidbody::SetVelocity(Vec3 value) {
    if (isKinematic_ || Reject(value, "SetVelocity")) return;
    btRigidBody& b = *Object().body;
    // setLinearVelocity does not apply the factor itself. With Y frozen, (3, 5, 0) becomes (3, 0,
    // 0).
    b.setLinearVelocity(ToBt(value) * b.getLinearFactor());
    // Setting zero does not wake a sleeping body; any other value must, since Bullet does not move
    // a sleeping one.
    if (value != Vec3::zero()) b.activate();
}

Vec3 Rigidbody::angularVelocity() const { return object_ ? ToVec3(object_->body->getAngularVelocity()) : Vec3::zero(); }

void Rigidbody::SetAngularVelocity(Vec3 value) {
    if (isKinematic_ || Reject(value, "SetAngularVelocity")) return;
    btRigidBody& b = *Object().body;
    b.setAngularVelocity(ToBt(value) * b.getAngularFactor());
    if (value != Vec3::zero()) b.activate();
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    if (!object_) return Vec3::zero();
    const btRigidBody& b = *object_->body;
    // Bullet expects the offset from the centre of mass in world axes, despite the method's name,
    // and returns linear velocity plus angular velocity crossed with that offset.
    return ToVec3(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vec3 Rigidbody::centerOfMass() {
    SyncIfNeeded();
    // A custom centre is returned as stored, even before the rebuild queued by SetCenterOfMass has
    // reached the body.
    return customCenterOfMass_ ? centerOfMass_ : Object().com;
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    if (Reject(local, "SetCenterOfMass")) return;
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (physics_ && object_ && object_->registered) physics_->impl().MarkBodyDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (physics_ && object_ && object_->registered) physics_->impl().MarkBodyDirty(*this);
}

Vec3 Rigidbody::worldCenterOfMass() {
    SyncIfNeeded();
    return ToVec3(Object().body->getCenterOfMassPosition());
}

Vec3 Rigidbody::position() const {
    if (!object_) return transform().position();
    const btTransform& t = object_->body->getWorldTransform();
    // Steps back from the centre of mass to the node's origin. With the body at (0, 2, 0) and com
    // (0, 0.5, 0), an unrotated body gives (0, 1.5, 0); turned half way round X it gives (0, 2.5,
    // 0).
    return ToVec3(t.getOrigin()) - ToQuat(t.getRotation()) * object_->com;
}

Quat Rigidbody::rotation() const {
    if (!object_) return transform().rotation();
    return ToQuat(object_->body->getWorldTransform().getRotation());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_ || Reject(force, "AddForce")) return;
    btRigidBody& b = *Object().body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying first cancels it: 3 m/s² on a 2 kg body
        // becomes 6 N. The force modes gather until the next step, while the impulse modes change
        // the velocity at once.
        case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(f * mass_); break;
    }
    b.activate();
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || Reject(torque, "AddTorque")) return;
    btRigidBody& b = *Object().body;
    const btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia, so they go through it backwards.
    const btMatrix3x3& basis = b.getWorldTransform().getBasis();
    // Turns v into the body's axes, scales it by the inertia about each, and turns it back,
    // undoing the inverse inertia Bullet applies. An unrotated body with inertia 2 about X, asked
    // for 3 rad/s², gets a torque of 6.
    auto throughInertia = [&](const btVector3& v) { return basis * (b.getLocalInertia() * (basis.transpose() * v)); };
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Acceleration: b.applyTorque(throughInertia(t)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // Adds to the velocity directly, so the angular factor has to be applied by hand to keep
        // frozen axes still.
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
    b.activate();
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (isKinematic_ || Reject(force, "AddForceAtPosition") || Reject(worldPosition, "AddForceAtPosition")) return;
    // Must come before the arm is measured: colliders waiting to join can shift the centre of mass
    // and with it the torque.
    SyncIfNeeded();
    btRigidBody& b = *Object().body;
    const btVector3 arm = ToBt(worldPosition) - b.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, arm); break;
        // The inertia is also proportional to mass_ (see ApplyMassAndFlags), so both the push and
        // the turn it causes are independent of mass.
        case ForceMode::Acceleration: b.applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: b.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: b.applyImpulse(f * mass_, arm); break;
    }
    b.activate();
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_ || Reject(centre, "AddExplosionForce")) return;
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        Log::Error("Rigidbody::AddExplosionForce on '" + gameObject().name +
                   "': force, radius and upwards modifier must be finite; ignored");
        return;
    }
    SyncIfNeeded();
    const Vec3 com = worldCenterOfMass();
    Vec3 nearest = com;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (Collider* c : Object().colliders) {
        const Vec3 p = c->ClosestPoint(centre);
        const float d = Vec3::Distance(p, centre);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = p;
        }
    }
    // Without colliders the loop leaves the distance infinite, which would fail the radius test,
    // so the centre of mass stands in.
    if (Object().colliders.empty()) nearestDistance = Vec3::Distance(com, centre);
    if (radius > 0 && nearestDistance >= radius) return;
    // With radius 5 and the nearest point 2 away the falloff is 0.6, so a force of 100 pushes with
    // 60. Distance is measured from the true centre; only the direction uses the lowered origin
    // below.
    const float falloff = radius > 0 ? 1.0f - nearestDistance / radius : 1.0f;
    const Vec3 origin = centre - Vec3::up() * upwardsModifier;
    Vec3 direction = nearest - origin;
    // A direction too short to normalise falls back to the centre of mass, and if that coincides
    // as well, to straight up.
    if (direction.SqrMagnitude() < 1e-12f) direction = com - origin;
    direction = direction.SqrMagnitude() < 1e-12f ? Vec3::up() : direction.Normalized();
    AddForceAtPosition(direction * (force * falloff), nearest, mode);
}

void Rigidbody::MovePosition(Vec3 position) {
    if (Reject(position, "MovePosition")) return;
    // Only the target is recorded, so position() does not change in this call, and a later call
    // before the next step replaces it.
    hasMovePosition_ = true;
    movePosition_ = position;
    if (object_) object_->NodeChanged();
}

void Rigidbody::MoveRotation(Quat rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation.Normalized();
    if (object_) object_->NodeChanged();
}

void Rigidbody::WakeUp() {
    // The argument forces activation; without it Bullet skips kinematic bodies.
    if (object_) object_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!object_ || isKinematic_) return;
    btRigidBody& b = *object_->body;
    // Velocities are cleared before sleeping so that the body does not resume its old motion when
    // something wakes it.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

// A kinematic body at rest is asleep in Bullet only to spare it the work; it follows its node.
bool Rigidbody::IsSleeping() const {
    return object_ && !object_->kinematicRest && object_->body->getActivationState() == ISLAND_SLEEPING;
}

btRigidBody* Rigidbody::bulletBody() {
    SyncIfNeeded();
    return Object().body.get();
}

void Rigidbody::ApplyMassAndFlags() {
    btRigidBody& b = *object_->body;
    const int others =
        b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (isKinematic_) {
        // setMassProps with zero mass sets Bullet's static flag, so it must run before
        // setCollisionFlags, which overwrites it with the kinematic one.
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(others | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet's own idle timer from putting the body to sleep while its node may still
        // move.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(others);
        // unitInertia is the inertia for 1 kg: 0.4 about an axis becomes 4 for a 10 kg body.
        b.setMassProps(mass_, object_->unitInertia * mass_);
        // A kinematic body's rest is not a dynamic body's sleep: made dynamic, it moves at once.
        if (b.getActivationState() == DISABLE_DEACTIVATION || object_->kinematicRest)
            b.forceActivationState(ACTIVE_TAG);
    }
    // Cleared only now because the dynamic branch above reads it.
    object_->kinematicRest = false;
    // The world-space inverse inertia is derived from the local one, so this has to follow
    // setMassProps.
    b.updateInertiaTensor();
    object_->dynamic = !isKinematic_;
    object_->detect = detectCollisions_;
    // Bullet turns the acceleration into a force using the mass it holds now, so gravity comes
    // after the mass. This also gives gravity back to a body that has just turned dynamic.
    ApplyGravity(physics_ ? physics_->gravity() : Physics().gravity());
    ApplyConstraints();
}

void Rigidbody::ApplyGravity(Vec3 gravity) {
    btRigidBody& b = *object_->body;
    // Without this flag Bullet would overwrite the body's own gravity with the world's when the
    // body is added, undoing useGravity_ being off.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(useGravity_ && !isKinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyDamping(float dt) {
    object_->body->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
}

void Rigidbody::ApplyConstraints() {
    using C = RigidbodyConstraints;
    btRigidBody& b = *object_->body;
    b.setLinearFactor(Factor(HasFlag(constraints_, C::FreezePositionX), HasFlag(constraints_, C::FreezePositionY),
                             HasFlag(constraints_, C::FreezePositionZ)));
    b.setAngularFactor(Factor(HasFlag(constraints_, C::FreezeRotationX), HasFlag(constraints_, C::FreezeRotationY),
                              HasFlag(constraints_, C::FreezeRotationZ)));
}

}  // namespace engine
