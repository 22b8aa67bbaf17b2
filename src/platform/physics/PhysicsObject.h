#pragma once
// Engine-internal: one object in the Bullet world.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/NodeWatcher.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorldImpl;
class Rigidbody;
class SceneNode;

enum class PhysicsObjectKind {
    Body,     // a Rigidbody with the solid colliders on its object and its body-less children
    Static,   // one solid collider with no body above it: level geometry
    Trigger,  // one trigger collider; follows its node and never pushes anything
};

// A Rigidbody or a collider standing alone, as Bullet sees it. The Bullet body's frame sits at
// the centre of mass with the node's rotation; shapes carry the node's scale.
class PhysicsObject final : public NodeWatcher {
public:
    PhysicsObject(PhysicsObjectKind kind, GameObject& owner);
    ~PhysicsObject();

    // While placed in a world, the object hears of its node's moves (and layer changes) and
    // queues itself there to be pushed to Bullet before the next step.
    void Watch(PhysicsWorldImpl& world);
    void Unwatch();
    void NodeChanged() override;
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;

    // Body: the collider behind a compound child index; others: their one collider.
    Collider* ColliderAt(int childIndex) const;
    bool UsesCompound() const { return compound && body->getCollisionShape() == compound.get(); }
    bool IsDynamic() const { return kind == PhysicsObjectKind::Body && dynamic; }

    PhysicsObjectKind kind;
    GameObject* owner;
    Rigidbody* rigidbody = nullptr;    // Body: its own; Trigger: the body it rides on, if any
    std::vector<Collider*> colliders;  // Body: in compound child order; others: exactly one
    std::vector<Collider*> triggers;   // Body: triggers riding on it
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // inertia for a mass of 1
    Vec3 com;                                 // centre of mass in the node's frame, metres

    // Pose of the node as last read or written, to tell game moves from our own writes.
    Vec3 nodePosition;
    Quat nodeRotation;
    Vec3 nodeScale;
    uint32_t nodeRevision = 0;  // SceneNode::poseRevision when that pose was read (bodies)
    const SceneNode* parent = nullptr;
    int depth = 0;

    int rawLayer = 0;  // GameObject::layer as last seen
    int layer = 0;     // the one in use (0 when rawLayer is out of range)
    bool registered = false;
    bool inWorld = false;
    bool dynamic = false;
    bool detect = true;
    bool wasActive = false;
    bool changed = false;  // queued in the world's list of objects to push
    PhysicsWorldImpl* watchedBy = nullptr;
    bool writeNode = false;  // a kinematic body moved by MovePosition/MoveRotation this step
    // Kinematic bodies: moved since the last step began; and, when it did not move, put to rest
    // (asleep in Bullet) until it moves again.
    bool movedSinceStep = false;
    bool kinematicRest = false;
    btVector3 velocityBeforeStep{0, 0, 0};
};

}  // namespace engine
