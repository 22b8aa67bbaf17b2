/*
 * Tells Bullet's broadphase which overlapping proxies become pairs. Objects with user pointers on
 * both sides go to the collision rules; otherwise Bullet's group and mask test decides, and both
 * sides must agree.
 */
#include "platform/physics/PairFilter.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (!objectA || !objectB) return true;
    if (!objectA->getUserPointer() || !objectB->getUserPointer()) {
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
    return rules_.Allows(objectA, objectB);
}

}  // namespace engine
