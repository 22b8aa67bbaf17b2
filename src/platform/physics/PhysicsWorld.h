#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class PhysicsWorldImpl;

// The physics of one engine, over Bullet. Each fixed step it pushes the poses of kinematic
// bodies and of static colliders from their nodes, steps once, writes dynamic bodies' poses to
// their nodes, then reports pairs that started touching: OnCollisionEnter to every component of
// both bodies' objects (a collider without a body reports on its own object), OnTriggerEnter to
// the objects of both colliders and of their bodies. Queries see the world as of the last step
// (call SyncTransforms to push moved nodes first).
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    Vec3 gravity() const;
    void SetGravity(Vec3 value);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void SyncTransforms();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask, QueryTriggerInteraction triggers);

    int bodyCount() const;  // enabled rigidbodies

    // For engine modules that add Bullet constraints of their own.
    btDiscreteDynamicsWorld& bulletWorld();
    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
