#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Engine;

// Owns every object. Creation may be batched (a template builds its whole tree before any hook
// runs); destruction is queued and happens at the end of the frame.
class World {
public:
    explicit World(Engine& engine) : engine_(engine) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    GameObject* CreateGameObject(std::string name = "GameObject", SceneNode* parent = nullptr);
    // Queues an object (with its children) or a component for removal at the end of the frame,
    // or after `delay` game seconds.
    void Destroy(Object* target, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    bool IsPersistent(const GameObject& object) const;

    // While a construction batch is open, new components wait; closing the outermost batch runs
    // Awake and OnEnable for them in creation order.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    bool Constructing() const { return constructionDepth_ > 0; }

    std::vector<GameObject*> Roots() const;
    GameObject* Find(std::string_view name) const;  // an active object by name
    // The first active object's component of that type. The answer is kept until an object,
    // a component, a parent or an object's activity changes: code that asks every frame (an open
    // ad, a dialog) then costs nothing while the world holds still.
    template <class T>
    T* FindObjectOfType() const {
        Found& found = FoundFor(typeid(T));
        if (found.revision != structureRevision_) {
            found.revision = structureRevision_;
            found.object = nullptr;
            for (const auto& o : objects_)
                if (o && o->activeInHierarchy())
                    if (T* t = o->GetComponent<T>()) {
                        found.object = t;
                        break;
                    }
        }
        return static_cast<T*>(found.object);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (const auto& o : objects_)
            if (o && o->activeInHierarchy())
                for (T* t : o->GetComponents<T>()) found.push_back(t);
        return found;
    }
    size_t ObjectCount() const { return objects_.size() - goneObjects_; }

    // Destroys every root object not kept across scene changes, now.
    void DestroySceneObjectsNow();
    void DestroyAllNow();

    // Frame phases, called by the Engine.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys();
    // Runs one frame message on every component that takes part in the frame, in creation order;
    // one that turns out to have no such step leaves that message's list.
    template <class F>
    void ForEachActiveComponent(int list, uint8_t lacking, F&& f) {
        const size_t count = lists_[list].size();
        for (size_t i = 0; i < count; ++i) {
            // The next that takes part, found in the flags alone (a step may grow the lists).
            const uint8_t* flags = ready_[list].data();
            const void* next = std::memchr(flags + i, 1, count - i);
            if (!next) break;
            i = static_cast<size_t>(static_cast<const uint8_t*>(next) - flags);
            Component* c = lists_[list][i];
            f(*c);
            if (c->lacks_ & lacking) Unlist(*c, list);
        }
    }

    // Called by GameObject, SceneNode and Behaviour when activity may have changed.
    void RefreshSubtree(GameObject& object);
    // Called whenever an object's own activity changes, built or not.
    void ActivityChanged() { ++structureRevision_; }
    void RefreshComponent(Component& component);
    void OnReparented(GameObject& object) {
        ++structureRevision_;
        RefreshSubtree(object);
    }
    void OnComponentAdded(Component& component);

private:
    struct Found {
        const std::type_info* type;
        uint64_t revision;
        void* object;
    };
    Found& FoundFor(const std::type_info& type) const;

    struct DelayedDestroy {
        Object* target;
        std::shared_ptr<bool> alive;
        double due;
    };
    void MarkForDestroy(Object* target);
    void MarkSubtree(GameObject& object);
    void DestroyObjectNow(GameObject& object);
    void DisableAndDestroyHooks(GameObject& object);
    void ReleaseSubtree(GameObject& object);
    void RemoveComponentNow(Component& component);
    void QueueStart(Component& component);
    void DropStart(Component& component);
    void List(Component& component);
    void Unlist(Component& component, int list);
    void CompactLists();
    void CompactObjects();

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every live component in creation order, then those of them that may have a FixedUpdate, an
    // Update and a LateUpdate. Removal leaves a null slot, compacted at the end of the frame.
    static constexpr int kLive = 0, kFixedUpdaters = 1, kUpdaters = 2, kLateUpdaters = 3;
    std::array<std::vector<Component*>, 4> lists_;
    // Beside each list, whether its component takes part in the frame now (enabled and started):
    // a pass steps over the many that do not (closed panels, hidden props) without reading them.
    std::array<std::vector<uint8_t>, 4> ready_;
    void MarkReady(Component& component);
    std::array<bool, 4> listDirty_{};
    std::vector<Component*> constructionQueue_;
    std::vector<Component*> unstarted_;  // enabled since the last start pass and never started
    std::vector<Object*> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    int constructionDepth_ = 0;
    size_t goneObjects_ = 0;  // null slots of objects_, destroyed this frame
    // Grows with every object, component, parent or activity change: what FindObjectOfType
    // found holds while it stands still.
    uint64_t structureRevision_ = 1;
    mutable std::vector<Found> found_;
};

// Shorthands that act on the world of the running engine.
void Destroy(Object* target, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
