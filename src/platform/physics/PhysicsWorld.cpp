/*
 * Puts a thin public face on PhysicsWorldImpl, which holds the Bullet world and does the work.
 * Apart from loading the project's ignored layer pairs at construction, the methods here pass
 * straight through to it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/content/Layers.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

// The project's matrix goes in before any body, so refused pairs never enter the pair cache.
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {
    // Each call also marks the layer matrix dirty, so the first sync reinserts whatever objects
    // are registered by then, once for the whole batch.
    for (const auto& [a, b] : Layers::IgnoredCollisions()) impl_->IgnoreLayerCollision(a, b, true);
}
// Defined here because unique_ptr needs the complete PhysicsWorldImpl to delete it, and the header
// just forward-declares it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vec3 value) { impl_->SetGravity(value); }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
// Read when a query builds its filter, so a change takes effect from the next query that uses
// UseGlobal.
void PhysicsWorld::SetQueriesHitTriggers(bool value) { impl_->queriesHitTriggers = value; }
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->IgnoreLayerCollision(a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return impl_->GetIgnoreLayerCollision(a, b); }
void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction q) {
    return impl_->Raycast(ray, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction q) {
    return impl_->RaycastAll(ray, maxDistance, layerMask, q);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction q) {
    return impl_->SphereCast(ray, radius, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, int layerMask,
                                                   QueryTriggerInteraction q) {
    return impl_->OverlapSphere(centre, radius, layerMask, q);
}

int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

// The reference is into impl_ and is valid only as long as this PhysicsWorld lives.
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->scene().world(); }

}  // namespace engine
