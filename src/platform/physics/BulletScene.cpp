#include "platform/physics/BulletScene.h"

#include "platform/physics/PhysicsObject.h"

namespace engine {
namespace {

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, 4.4 MB that
// are all written before the first frame. Thirty autoplayed levels of three weapons kept at most
// about 220 manifolds and 500 broadphase pairs (each pair that meets holds one algorithm); past a
// pool's end Bullet takes the rest from the heap by itself.
btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

BulletScene::BulletScene()
    : configuration_(Pools()),
      dispatcher_(&configuration_),
      world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
      filter_(rules_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Static geometry only moves when we move it, and then we refresh its box ourselves.
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(btVector3(0, -9.81f, 0));
}

BulletScene::~BulletScene() {
    // Goes from the end because a removal shrinks the array and may move its last entry into the
    // gap.
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
        world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
}

void BulletScene::Add(PhysicsObject& object) {
    if (object.inWorld) return;
    // Wraps the layer the way Row does: layer 33 becomes 1, so its group is 2.
    const int group = static_cast<int>(1u << (static_cast<unsigned>(object.layer) & 31u));
    const int mask = static_cast<int>(rules_.Row(object.layer));
    world_.addRigidBody(object.body.get(), group, mask);
    world_.updateSingleAabb(object.body.get());
    object.inWorld = true;
}

void BulletScene::Remove(PhysicsObject& object) {
    if (!object.inWorld) return;
    world_.removeRigidBody(object.body.get());
    object.inWorld = false;
}

void BulletScene::Reinsert(PhysicsObject& object) {
    // An object outside the world stays out; Add reads its current layer whenever it goes in.
    if (!object.inWorld) return;
    Remove(object);
    Add(object);
}

}  // namespace engine
