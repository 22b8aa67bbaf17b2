#pragma once
// Engine-internal: the Bullet world and everything it is made of.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/CollisionRules.h"
#include "platform/physics/PairFilter.h"

namespace engine {

class PhysicsObject;

// Owns Bullet's world, its broadphase, dispatcher and solver. The pairing rules act when a pair
// enters the broadphase cache; anything that changes their verdict reinserts the objects.
class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& world() { return world_; }
    const btDiscreteDynamicsWorld& world() const { return world_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }
    CollisionRules& rules() { return rules_; }
    const CollisionRules& rules() const { return rules_; }

    // Inserts with the object's layer bit as group and its layer's row as mask.
    void Add(PhysicsObject& object);
    void Remove(PhysicsObject& object);
    void Reinsert(PhysicsObject& object);

private:
    CollisionRules rules_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    PairFilter filter_;
};

}  // namespace engine
