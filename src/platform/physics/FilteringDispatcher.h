#pragma once
// Engine-internal: the narrowphase side of CollisionRules.
#include <btBulletCollisionCommon.h>

#include "platform/physics/CollisionRules.h"

namespace engine {

// Applies the rules again when pairs are processed, so a pair the rules stopped allowing since
// it entered the cache (a body turned kinematic, a layer pair ignored) stops at once.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const CollisionRules& rules)
        : btCollisionDispatcher(configuration), rules_(rules) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const CollisionRules& rules_;
};

}  // namespace engine
