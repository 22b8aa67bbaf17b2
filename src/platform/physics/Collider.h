#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class btCollisionShape;

namespace engine {

class PhysicsObject;
class PhysicsWorld;
class PhysicsWorldImpl;
class Rigidbody;

// Where a collider's shape stands in the world: its centre, its node's rotation and the node's
// lossy scale (which the shape's dimensions take).
struct ColliderPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// A shape on an object. With a Rigidbody on the object or above it, the shape is part of that
// body; otherwise it is static geometry that follows its node. A trigger never pushes: it
// reports OnTriggerEnter instead. Disabling the collider takes it out of the world.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The enabled Rigidbody this collider belongs to (on its object or the nearest one above).
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned box around the shape as it stands now.
    Bounds bounds() const;
    // The point of the shape nearest to `point`; a point inside (or on) the shape is returned
    // as it is.
    Vec3 ClosestPoint(Vec3 point) const;
    ColliderPose WorldPose() const;
    // Unique for the life of the process; pairs of colliders are keyed by it.
    uint32_t instanceId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Offset of the shape's centre in the node's local space.
    virtual Vec3 localCenter() const = 0;
    // The shape around the origin of the collider's frame, dimensions multiplied by scale.
    // `concaveAllowed` is false when the shape must be convex (a dynamic body carries it).
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, bool concaveAllowed) const = 0;
    // Nearest point to `local` (in the collider's frame, metres) on or in the scaled shape.
    virtual Vec3 ClosestPointLocal(Vec3 local, Vec3 scale) const = 0;
    virtual Bounds WorldBounds(const ColliderPose& pose) const = 0;
    // A collider with no geometry (a mesh collider without a mesh) takes no part.
    virtual bool HasShape() const { return true; }
    virtual bool IsConcave() const { return false; }

    // Subclasses call this when a dimension changes: the shape is rebuilt before the next use.
    void ShapeChanged();
    // Dimensions must be finite numbers: anything else logs one error naming the setter and the
    // object, and the caller keeps its value.
    bool Rejects(float value, const char* setter) const;
    bool Rejects(Vec3 value, const char* setter) const;

private:
    friend class PhysicsWorldImpl;

    btCollisionShape* EnsureShape(Vec3 scale, bool concaveAllowed);

    bool isTrigger_ = false;
    uint32_t id_;
    PhysicsWorld* physics_ = nullptr;
    PhysicsObject* placedIn_ = nullptr;   // the Bullet object whose shape holds ours
    std::unique_ptr<PhysicsObject> own_;  // when static or a trigger
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    Vec3 shapeScale_;
    bool shapeConcave_ = false;
    bool shapeDirty_ = true;
    bool queued_ = false;
    bool warnedConcave_ = false;
};

}  // namespace engine
