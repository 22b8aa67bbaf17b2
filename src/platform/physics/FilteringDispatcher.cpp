/*
 * Puts Bullet's own checks before the rules: two inactive objects are skipped, and one side's
 * refusal is enough.
 */
#include "platform/physics/FilteringDispatcher.h"

namespace engine {

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->isActive() && !b->isActive()) return false;
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    return rules_.Allows(a, b);
}

}  // namespace engine
