/*
 * Ties a scene node to a list of components and finds components by type on the object itself,
 * down through its children or up through its parents. Lookups use dynamic_cast, so asking for a
 * base class also finds derived components, and where one result is wanted the first in list order
 * wins. The object owns its node and components and only points to its world.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneNode.h"

namespace engine {

class World;

// A named object in the world: a SceneNode and an ordered list of components.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer() const { return layer_; }
    void SetLayer(int value);

    World& world() const { return *world_; }
    SceneNode& transform() { return node_; }
    const SceneNode& transform() const { return node_; }

    // The object's own flag alone: it can be true while an inactive parent makes
    // activeInHierarchy() false.
    bool activeSelf() const { return activeSelf_; }
    void SetActive(bool value);
    bool activeInHierarchy() const;
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        // The cast back is sound because the overload below returns the very pointer it was given.
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Takes ownership; the returned pointer is for use only.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t) found.push_back(t);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object makes its whole branch inactive, so the search can stop here without
        // looking at the children.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // Depth first: the whole branch of the first child is searched before the second child is
        // looked at.
        for (SceneNode* child : node_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        // Results come parent first, then child by child, and the list is empty when nothing
        // matches.
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        // The object itself is tried first, then each ancestor; activity plays no part here,
        // unlike in the search through children.
        for (const SceneNode* n = &node_; n; n = n->parent())
            if (T* t = n->gameObject().GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (SceneNode* child : node_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    // Components hold a pointer to this node. It is declared before them, so they are destroyed
    // first, while it still exists.
    SceneNode node_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    int layer_ = 0;
    size_t slot_ = 0;  // where the world keeps it
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
};

// Component.h can only declare these lookups, since their bodies need the complete GameObject.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine
