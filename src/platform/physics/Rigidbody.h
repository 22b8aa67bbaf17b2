#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

class btRigidBody;

namespace engine {

class PhysicsObject;
class PhysicsWorld;
class PhysicsWorldImpl;

// Puts its object under physics. The shape is every enabled, solid collider on the object and
// on its children that have no Rigidbody of their own. Dynamic bodies move their nodes after
// each step (and are teleported when game code moves the node between steps); kinematic
// bodies follow their nodes, or MovePosition/MoveRotation, with the velocity of that motion,
// and push dynamic ones. Where the colliders sit on the body is read when its set of colliders
// changes (one added, enabled, disabled, resized or made a trigger) and when a kinematic body's
// scale changes; moving a child collider's node on its own does not reshape the body.
// Units: kg, metres, seconds; angular values in radians.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);  // must be > 0: anything else logs one warning and is ignored
    // Linear drag: each step the velocity is divided by (1 + drag * dt). Same for angular.
    float drag() const { return drag_; }
    void SetDrag(float value);  // 0 or more: anything else logs one warning and is ignored
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    // Grows whenever any body turns kinematic or dynamic: a holder that found all its bodies
    // kinematic when it stood at N knows they still are while it does.
    static uint64_t KinematicSwitches() { return kinematicSwitches_.load(std::memory_order_relaxed); }
    void SetIsKinematic(bool value);
    // Off: the body still moves, but touches nothing and no query finds it.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);

    Vec3 velocity() const;
    void SetVelocity(Vec3 value);
    Vec3 angularVelocity() const;  // world axes, rad/s
    void SetAngularVelocity(Vec3 value);
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // In the node's frame (rotated, not scaled). By default the volume-weighted centre of the
    // colliders; setting it fixes it until ResetCenterOfMass.
    Vec3 centerOfMass();
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass();

    // The body's pose (that of its node's origin), as of the last step or move.
    Vec3 position() const;
    Quat rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`, applied at the point of the body's colliders nearest to it,
    // falling off linearly to nothing at `radius` (a radius of 0 reaches everywhere). The
    // direction is taken from `upwardsModifier` metres below the centre, which lifts things.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Moves there in the next step: a kinematic body sweeps there (pushing what is in the
    // way), a dynamic one is placed there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // For engine modules that build on Bullet (joints): the Bullet body, made on first use and
    // kept for the component's life, with the colliders known so far. Its frame stands at
    // worldCenterOfMass() with the node's rotation; it is in the Bullet world while the component
    // is enabled. Constraints on it must be removed before the component is destroyed.
    btRigidBody* bulletBody();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorldImpl;

    PhysicsObject& Object();
    PhysicsWorld& Physics() const;
    void SyncIfNeeded();
    bool Reject(Vec3 v, const char* operation) const;  // logs and refuses values that are not finite
    void ApplyMassAndFlags();
    void ApplyGravity(Vec3 gravity);
    void ApplyDamping(float dt);
    void ApplyConstraints();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    static inline std::atomic<uint64_t> kinematicSwitches_{0};
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_;

    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<PhysicsObject> object_;
    bool queued_ = false;
};

}  // namespace engine
