/*
 * Looks up registered types and turns an object into its path below the root for code that writes
 * content.
 */
#include "platform/content/WriteContext.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace engine {

const TypeInfo* WriteContext::FindType(std::type_index type) const { return registry_.Find(type); }

std::optional<std::string> WriteContext::PathOf(const GameObject& object) const {
    if (!root_) return std::nullopt;
    std::string path;
    // Climbs from the object and puts each name in front: C under B under the root gives "C", then
    // "B/C".
    for (const SceneNode* n = &object.transform(); n; n = n->parent()) {
        if (&n->gameObject() == root_) return path;
        path = path.empty() ? n->gameObject().name : n->gameObject().name + "/" + path;
    }
    return std::nullopt;
}

}  // namespace engine
