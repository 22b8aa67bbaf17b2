#pragma once
// Engine-internal: the state behind PhysicsWorld, and the hooks colliders and bodies call.
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/ContactReporter.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;
class PhysicsObject;
class Rigidbody;
class SceneNode;

// A collider's shape where it sits on its body, in the body node's frame.
struct BodyPart {
    btCollisionShape* shape;
    Vec3 position;
    Quat rotation;
    float volume;
};

// Changes to colliders and bodies are queued and applied before the next step or query
// (SyncStructure); anything whose shape is about to change leaves the Bullet world at once, so
// Bullet never holds a shape that is gone.
class PhysicsWorldImpl {
public:
    explicit PhysicsWorldImpl(Engine& engine);
    ~PhysicsWorldImpl();

    void Step(float dt);
    void SyncStructure();
    void SyncTransforms();

    void BodyEnabled(Rigidbody& body);
    void BodyDisabled(Rigidbody& body);
    void BodyGone(Rigidbody& body);
    void MarkBodyDirty(Rigidbody& body);
    void MarkColliderDirty(Collider& collider);
    void ColliderGone(Collider& collider);
    Rigidbody* FindBody(const Collider& collider) const;
    void ObjectChanged(PhysicsObject& object) { changed_.push_back(&object); }
    void Forget(PhysicsObject& object);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 value);
    bool queriesHitTriggers = false;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask, QueryTriggerInteraction q);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    BulletScene& scene() { return scene_; }

private:
    void PlaceCollider(Collider& collider);
    void PlaceAlone(Collider& collider, Rigidbody* body);
    void Unplace(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void BuildBodyShape(PhysicsObject& object, Rigidbody& body);
    std::vector<BodyPart> CollectParts(PhysicsObject& object, Rigidbody& body);
    static Vec3 CentreOfMass(const std::vector<BodyPart>& parts, const Rigidbody& body);
    void MarkSubtree(SceneNode& node, const Rigidbody& body);
    void ReinsertAll();

    void PushPoses();
    void PushBody(PhysicsObject& object);
    bool PushAlone(PhysicsObject& object);  // false: rescaled or reparented, to be placed again
    void PullPoses();
    void RestStillKinematics();
    void RefreshLayer(PhysicsObject& object, int rawLayer);
    int CheckedLayer(int rawLayer, const GameObject& owner) const;
    void SortBodies();

    QueryFilter Filter(int layerMask, QueryTriggerInteraction q) const;
    float RayLength(Vec3 origin, float maxDistance);
    RaycastHit ToHit(const QueryHit& raw, const Ray& ray, float distance) const;

    BulletScene scene_;
    RayQuery query_;
    ContactTracker tracker_;
    ContactReporter reporter_;
    std::vector<ContactEntry> fresh_;
    Vec3 gravity_{0, -9.81f, 0};
    float dampingStep_ = 0.02f;

    std::vector<PhysicsObject*> bodies_;   // enabled rigidbodies, parents before children
    std::vector<PhysicsObject*> dynamic_;  // those of them that are dynamic, in the same order
    std::vector<PhysicsObject*> changed_;  // placed objects whose node may have moved since the last push
    std::vector<PhysicsObject*> pushing_;
    std::vector<PhysicsObject*> pulled_;  // kinematic bodies moved by MovePosition/MoveRotation this step
    std::vector<PhysicsObject*> alone_;   // placed static and trigger colliders
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Collider*> replace_;
    bool orderDirty_ = false;
    bool matrixDirty_ = false;
};

}  // namespace engine
