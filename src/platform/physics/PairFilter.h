#pragma once
// Engine-internal: the broadphase side of CollisionRules.
#include <btBulletCollisionCommon.h>

#include "platform/physics/CollisionRules.h"

namespace engine {

// Keeps pairs the rules refuse out of the pair cache, so they cost nothing per step.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const CollisionRules& rules) : rules_(rules) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const CollisionRules& rules_;
};

}  // namespace engine
