/*
 * Lets a handler read a Collision without checking first: with no object set, the transform is
 * simply null.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"

namespace engine {

SceneNode* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return {};
    return contacts[static_cast<size_t>(index)];
}

}  // namespace engine
