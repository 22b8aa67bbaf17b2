#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/content/AssetRef.h"
#include "platform/core/Engine.h"

namespace engine {

class Component;

// The asset that content gave each asset field of a component, by the name it was given. Many
// platform components keep only a bare pointer to the asset, or just what it held (a mesh
// collider copies the triangles), so a template written back needs this to name what it was
// built from. Per engine; entries of destroyed components are dropped as the table grows, and the
// assets are not kept alive by it.
class BoundAssets : public EngineSystem {
public:
    explicit BoundAssets(Engine&) {}

    static BoundAssets& Of(const Component& component);  // of the component's engine

    template <class T>
    static void Remember(const Component& component, std::string_view field, const AssetRef<T>& asset) {
        Of(component).Put(component, field, asset.name(), asset.shared());
    }
    // What Remember stored for the field, while the component and the asset both live.
    template <class T>
    static AssetRef<T> Given(const Component& component, std::string_view field) {
        auto [name, data] = Of(component).Get(component, field);
        return data ? AssetRef<T>(std::move(name), std::static_pointer_cast<const T>(data)) : AssetRef<T>();
    }
    // The field's value as content would write it: the given asset while the component still holds
    // it (`current`); none once code replaced it (with an instance copy, say), since only assets
    // that came by name can be named.
    template <class T>
    static AssetRef<T> Recall(const Component& component, std::string_view field, const T* current) {
        AssetRef<T> given = Given<T>(component, field);
        return current && given.get() == current ? given : AssetRef<T>();
    }

    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<bool> alive;  // the component's token: identity and liveness
        std::string name;
        std::weak_ptr<const void> asset;
    };
    using Key = std::pair<const Component*, std::string>;

    void Put(const Component& component, std::string_view field, const std::string& name,
             std::shared_ptr<const void> asset);
    std::pair<std::string, std::shared_ptr<const void>> Get(const Component& component, std::string_view field) const;
    void DropDead();

    std::map<Key, Entry, std::less<>> entries_;
    size_t sweepAt_ = 64;
};

}  // namespace engine
