/*
 * Forwards static calls to the PhysicsWorld of the current engine and keeps no state of its own.
 * The overloads differ in how the ray is given and whether the hit is wanted, and they end in the
 * same few world methods.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Looked up on each call, not cached, so calls follow whichever engine is current.
PhysicsWorld& RunningPhysics() { return Engine::Current().GetSystem<PhysicsWorld>(); }

}  // namespace

// The direction need not be of unit length: the world normalises it, so maxDistance is a true
// distance. A zero direction hits nothing.
bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
    return RunningPhysics().Raycast({origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, Q triggers) {
    // The world's query needs somewhere to write the hit, even when the caller wants just the yes
    // or no.
    RaycastHit ignored;
    return RunningPhysics().Raycast({origin, direction}, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
    return RunningPhysics().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, Q triggers) {
    RaycastHit ignored;
    return RunningPhysics().Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, Q triggers) {
    return RunningPhysics().RaycastAll({origin, direction}, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, Q triggers) {
    return RunningPhysics().RaycastAll(ray, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         Q triggers) {
    return RunningPhysics().SphereCast({origin, direction}, radius, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, int layerMask, Q triggers) {
    // A radius of 0 is accepted; a negative or NaN one gives an empty list.
    return RunningPhysics().OverlapSphere(centre, radius, layerMask, triggers);
}

Vec3 Physics::gravity() { return RunningPhysics().gravity(); }
void Physics::SetGravity(Vec3 value) { RunningPhysics().SetGravity(value); }
bool Physics::queriesHitTriggers() { return RunningPhysics().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool value) { RunningPhysics().SetQueriesHitTriggers(value); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { RunningPhysics().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return RunningPhysics().GetIgnoreLayerCollision(a, b); }
// Queries place colliders and bodies that are waiting, but do not push moved nodes, so a query
// right after a move needs this call first.
void Physics::SyncTransforms() { RunningPhysics().SyncTransforms(); }

}  // namespace engine
