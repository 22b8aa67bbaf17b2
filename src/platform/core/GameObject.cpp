/*
 * Holds an object's own state and passes changes on: activity and new components to the world,
 * layer changes to the node's watchers.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), node_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    world_->ActivityChanged();
    if (!world_->Constructing()) world_->RefreshSubtree(*this);
}

void GameObject::SetLayer(int value) {
    if (layer_ == value) return;
    layer_ = value;
    node_.TellWatchers();
}

// Walks from this node up to the root; one inactive ancestor makes the result false, whatever the
// object's own flag says.
bool GameObject::activeInHierarchy() const {
    for (const SceneNode* n = &node_; n; n = n->parent())
        if (!n->gameObject().activeSelf_) return false;
    return true;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    c->node_ = &node_;
    components_.push_back(std::move(component));
    // Comes last because gameObject() and transform() dereference the pointers set above.
    world_->OnComponentAdded(*c);
    return c;
}

}  // namespace engine
