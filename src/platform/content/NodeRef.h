#pragma once
#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// A field that names a scene node (a place, a parent, a bone end). It holds the node's object so
// that it reads as null once that object is destroyed, as Ref<T> does.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(SceneNode* node) : object_(node ? &node->gameObject() : nullptr) {}

    SceneNode* get() const {
        GameObject* o = object_.get();
        return o ? &o->transform() : nullptr;
    }
    SceneNode* operator->() const { return get(); }
    SceneNode& operator*() const { return *get(); }
    operator SceneNode*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    GameObject* gameObject() const { return object_.get(); }

private:
    Ref<GameObject> object_;
};

}  // namespace engine
