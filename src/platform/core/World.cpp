/*
 * Carries components through their life: listed when added, woken and enabled once their object is
 * active, started in RunStarts, and taken down in ProcessDestroys. RefreshComponent compares the
 * wanted state with the flags on the component and runs the hooks that are due. Destroy only marks
 * and queues; the hooks and the deletion follow when ProcessDestroys runs. Hooks may call back
 * into this code, so queues are moved out before they are walked, flags are set before their hook
 * runs, and removed entries leave null slots until ProcessDestroys compacts them at its end.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {

World::~World() { DestroyAllNow(); }

GameObject* World::CreateGameObject(std::string name, SceneNode* parent) {
    ++structureRevision_;
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = objects_.back().get();
    // The object's index in objects_, by which ReleaseSubtree finds the owning pointer without a
    // search; CompactObjects renumbers it.
    object->slot_ = objects_.size() - 1;
    if (parent) {
        object->node_.parent_ = parent;
        parent->children_.push_back(&object->node_);
    }
    return object;
}

void World::OnComponentAdded(Component& component) {
    ++structureRevision_;
    List(component);
    if (Constructing()) constructionQueue_.push_back(&component);
    else RefreshComponent(component);
}

void World::EndConstruction() {
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    // Moved out because an Awake may open a batch of its own and fill the queue again while this
    // one is walked.
    auto queue = std::move(constructionQueue_);
    constructionQueue_.clear();
    for (Component* c : queue) {
        if (!c->IsAlive() || c->destroyPending_) continue;
        RefreshComponent(*c);
    }
}

void World::RefreshComponent(Component& c) {
    if (!c.owner_) return;
    // Awake asks only for an active object, so a disabled component on one still wakes.
    const bool active = c.owner_->activeInHierarchy() && !c.destroyPending_;
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Asked again because Awake may have switched the object off or marked the component for
    // removal.
    const bool enable = active && c.owner_->activeInHierarchy() && c.EnabledSelf() && !c.destroyPending_;
    if (enable && !c.onEnabled_) {
        c.onEnabled_ = true;
        MarkReady(c);
        QueueStart(c);
        c.OnEnable();
    } else if (!enable && c.onEnabled_) {
        c.onEnabled_ = false;
        MarkReady(c);
        c.OnDisable();
    }
    // Routines end with the object's activity; disabling just the component leaves them running.
    if (!c.owner_->activeInHierarchy()) engine_.routines().StopAll(&c);
}

void World::RefreshSubtree(GameObject& object) {
    if (Constructing()) return;  // the batch refreshes everything when it closes
    // Copies: hooks may add components or children while we walk.
    std::vector<Component*> components;
    for (auto& c : object.components_) components.push_back(c.get());
    for (Component* c : components) RefreshComponent(*c);
    std::vector<SceneNode*> children = object.node_.children_;
    for (SceneNode* child : children) RefreshSubtree(child->gameObject());
}

void World::Destroy(Object* target, float delay) {
    if (!target || !target->IsAlive()) return;
    if (delay > 0) {
        // Due in game time, so the wait stands still at time scale 0: a delay of 2 asked for at 10
        // is due at 12. The token tells later whether the target went first.
        delayedDestroy_.push_back({target, target->AliveToken(), Time::time() + static_cast<double>(delay)});
        return;
    }
    MarkForDestroy(target);
}

void World::MarkForDestroy(Object* target) {
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (object->destroyPending_) return;
        MarkSubtree(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->destroyPending_) return;
        component->destroyPending_ = true;
    } else {
        return;
    }
    pendingDestroy_.push_back(target);
}

void World::MarkSubtree(GameObject& object) {
    object.destroyPending_ = true;
    for (SceneNode* child : object.node_.children_) MarkSubtree(child->gameObject());
}

void World::DontDestroyOnLoad(GameObject* object) {
    // Set on the root, as a whole tree is kept or dropped by its root's flag.
    if (object) object->node_.root()->gameObject().dontDestroyOnLoad_ = true;
}

bool World::IsPersistent(const GameObject& object) const {
    const SceneNode* n = &object.node_;
    while (n->parent()) n = n->parent();
    return n->gameObject().dontDestroyOnLoad_;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o && !o->node_.parent_) roots.push_back(o.get());
    return roots;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    unstarted_.push_back(&c);
}

void World::DropStart(Component& c) {
    if (!c.startQueued_) return;
    std::replace(unstarted_.begin(), unstarted_.end(), &c, static_cast<Component*>(nullptr));
    c.startQueued_ = false;
}

// In creation order; what a Start enables or creates starts in a later pass of the same call.
void World::RunStarts() {
    while (!unstarted_.empty()) {
        std::vector<Component*> batch;
        batch.swap(unstarted_);
        std::erase(batch, static_cast<Component*>(nullptr));
        std::sort(batch.begin(), batch.end(),
                  [](const Component* a, const Component* b) { return a->slots_[kLive] < b->slots_[kLive]; });
        // Cleared for the whole batch first: if A's Start disables B, B is skipped below and can
        // queue again when it is next enabled.
        for (Component* c : batch) c->startQueued_ = false;
        for (Component* c : batch) {
            // Destroy marks the object and its subtree, not each component on them.
            if (!c->onEnabled_ || c->started_ || c->destroyPending_ || c->owner_->destroyPending_) continue;
            c->started_ = true;
            MarkReady(*c);
            c->Start();
        }
    }
}

void World::RunFixedUpdate() {
    // The list and the bit must name the same step: a component whose bit is set after the call
    // leaves that list and keeps its place in the others.
    ForEachActiveComponent(kFixedUpdaters, Component::kLacksFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    ForEachActiveComponent(kUpdaters, Component::kLacksUpdate, [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
    ForEachActiveComponent(kLateUpdaters, Component::kLacksLateUpdate, [](Component& c) { c.LateUpdate(); });
}

void World::ProcessDestroys() {
    const double now = Time::time();
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        // The token is asked before the target is touched, since the pointer may outlive what it
        // points at.
        if (!*it->alive) {
            it = delayedDestroy_.erase(it);
        } else if (it->due <= now) {
            MarkForDestroy(it->target);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // Hooks that run now may queue more; those go too, in this same pass.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // Tokens are taken before the first removal. With an object and then one of its components
        // queued, the object takes the component along, and the token, now false, keeps it from
        // being removed twice.
        std::vector<std::pair<Object*, std::shared_ptr<bool>>> targets;
        for (Object* t : batch) targets.emplace_back(t, t->AliveToken());
        for (auto& [target, alive] : targets) {
            if (!*alive) continue;
            if (auto* object = dynamic_cast<GameObject*>(target)) DestroyObjectNow(*object);
            else RemoveComponentNow(*static_cast<Component*>(target));
        }
    }
    CompactLists();
    CompactObjects();
}

// Runs OnDisable through the subtree, and no OnDestroy. The pending flag keeps RefreshComponent
// from enabling a component again.
void World::DisableAndDestroyHooks(GameObject& object) {
    for (auto& c : object.components_) {
        c->destroyPending_ = true;
        if (c->onEnabled_) {
            c->onEnabled_ = false;
            MarkReady(*c);
            c->OnDisable();
        }
    }
    for (SceneNode* child : std::vector<SceneNode*>(object.node_.children_))
        DisableAndDestroyHooks(child->gameObject());
}

void World::DestroyObjectNow(GameObject& object) {
    object.destroyPending_ = true;
    DisableAndDestroyHooks(object);
    // Gathered after the OnDisable hooks and before the first OnDestroy, when the whole subtree
    // still stands.
    std::vector<Component*> all;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) all.push_back(c.get());
        for (SceneNode* child : o->node_.children_) stack.push_back(&child->gameObject());
    }
    // A component that never woke gets no OnDestroy.
    for (Component* c : all)
        if (c->awoken_) c->OnDestroy();
    // Before the release, or the parent would keep a pointer to a freed node.
    object.node_.DetachFromParent();
    ReleaseSubtree(object);
}

void World::ReleaseSubtree(GameObject& object) {
    // Children go first, so a child's parent still exists while the child is deleted.
    for (SceneNode* child : std::vector<SceneNode*>(object.node_.children_)) ReleaseSubtree(child->gameObject());
    for (auto& c : object.components_) {
        engine_.routines().StopAll(c.get());
        engine_.invokes().CancelAll(c.get());
        for (int list = 0; list < 4; ++list) Unlist(*c, list);
        DropStart(*c);
    }
    if (object.slot_ < objects_.size() && objects_[object.slot_].get() == &object) {
        // Moved out first, so a lookup made by a destructor meets a null slot instead of a
        // half-destroyed object.
        std::unique_ptr<GameObject> owned = std::move(objects_[object.slot_]);
        ++goneObjects_;
        owned.reset();  // components go with it; their liveness tokens turn false
    }
    ++structureRevision_;  // what a destructor looked up may name what just went
}

void World::RemoveComponentNow(Component& component) {
    if (component.onEnabled_) {
        component.onEnabled_ = false;
        MarkReady(component);
        component.OnDisable();
    }
    if (component.awoken_) component.OnDestroy();
    // After the hooks, which may start routines themselves, and before the erase that frees the
    // component, to which the routines and the lists keep raw pointers.
    engine_.routines().StopAll(&component);
    engine_.invokes().CancelAll(&component);
    for (int list = 0; list < 4; ++list) Unlist(component, list);
    DropStart(component);
    auto& list = component.owner_->components_;
    std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
    ++structureRevision_;
}

// Types are told apart by their type_info: one type seen through two of them only costs a
// second entry.
World::Found& World::FoundFor(const std::type_info& type) const {
    for (Found& f : found_)
        if (f.type == &type) return f;
    // Revision 0 matches no structure revision, as those count from 1, so the first request
    // searches. The reference holds only until another type is added.
    return found_.emplace_back(Found{&type, 0, nullptr});
}

void World::List(Component& component) {
    const uint8_t ready = component.onEnabled_ && component.started_;
    for (int list = 0; list < 4; ++list) {
        component.slots_[list] = static_cast<uint32_t>(lists_[list].size());
        lists_[list].push_back(&component);
        ready_[list].push_back(ready);
    }
}

void World::MarkReady(Component& component) {
    // Has to be exactly 0 or 1, as ForEachActiveComponent searches the flags for the byte 1. Call
    // this after a change of onEnabled_ or started_, or the passes go by the old state.
    const uint8_t ready = component.onEnabled_ && component.started_;
    for (int list = 0; list < 4; ++list)
        if (const uint32_t slot = component.slots_[list]; slot != Component::kNoSlot) ready_[list][slot] = ready;
}

void World::Unlist(Component& component, int list) {
    uint32_t& slot = component.slots_[list];
    if (slot == Component::kNoSlot) return;
    // Nulled rather than erased: a pass may be walking this list by index, and the other
    // components' slots must hold.
    lists_[list][slot] = nullptr;
    ready_[list][slot] = 0;
    slot = Component::kNoSlot;
    listDirty_[list] = true;
}

void World::CompactLists() {
    for (int list = 0; list < 4; ++list) {
        if (!listDirty_[list]) continue;
        auto& items = lists_[list];
        auto& ready = ready_[list];
        size_t kept = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i]) continue;
            // Order is kept, as RunStarts sorts by slot: from A, null, C, the C moves from slot 2
            // to 1.
            items[kept] = items[i];
            ready[kept] = ready[i];
            items[kept]->slots_[list] = static_cast<uint32_t>(kept);
            ++kept;
        }
        items.resize(kept);
        ready.resize(kept);
        listDirty_[list] = false;
    }
}

void World::CompactObjects() {
    if (goneObjects_ == 0) return;
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    goneObjects_ = 0;
}

void World::DestroySceneObjectsNow() {
    for (GameObject* root : Roots())
        if (!root->dontDestroyOnLoad_ && !root->destroyPending_) MarkForDestroy(root);
    // Carries out whatever else is queued too, also inside objects that are kept.
    ProcessDestroys();
}

void World::DestroyAllNow() {
    for (GameObject* root : Roots()) MarkForDestroy(root);
    ProcessDestroys();
    // Delays that have not come due are dropped with the objects they were for.
    delayedDestroy_.clear();
}

void Destroy(Object* target, float delay) { Engine::Current().world().Destroy(target, delay); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().world().DontDestroyOnLoad(object); }

}  // namespace engine
