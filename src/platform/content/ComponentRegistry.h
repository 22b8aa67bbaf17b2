#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Engine.h"

namespace engine {

// Every component type and plain record that content may name, with its field list. One per
// engine (an EngineSystem): each module registers its types through an explicit function,
//   void RegisterGameContent(ComponentRegistry& r) {
//       if (!r.BeginModule("game")) return;   // once per registry, however often it is called
//       r.RegisterRecord<LevelsData>("LevelsData").Field("levels", &LevelsData::levels);
//       r.RegisterComponent<SequenceValidator>("SequenceValidator").Field("levelsData", ...);
//   }
// which the app (or a test) calls on ComponentRegistry::Of(engine) before loading content.
// Static self-registration is avoided on purpose: static libraries drop unreferenced objects.
class ComponentRegistry : public EngineSystem {
public:
    ComponentRegistry() = default;
    explicit ComponentRegistry(Engine&) {}

    static ComponentRegistry& Of(Engine& engine) { return engine.GetSystem<ComponentRegistry>(); }
    static ComponentRegistry& Current() { return Of(Engine::Current()); }

    // True the first time a module asks: it registers its types then.
    bool BeginModule(std::string_view module) { return modules_.emplace(module).second; }

    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T> TypeBuilder<T> RegisterComponent(
        std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.target = [](Component& c) -> void* { return static_cast<T*>(&c); };
        return Builder<T>(info);
    }

    template <class T>
    requires(!std::derived_from<T, Component>) && std::default_initializable<T> TypeBuilder<T> RegisterRecord(
                                                      std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return Builder<T>(info);
    }

    // An asset type that is not a JSON record: `load` makes it from the file of `extension` that
    // its name stands for (".wav"), or from the name alone (built-ins) when `extension` is "".
    // Fields of type AssetRef<T> then name such assets as they name records.
    template <class T>
    void RegisterAsset(std::string name, std::string extension,
                       std::function<std::shared_ptr<const T>(const AssetSource&, std::string& error)> load) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.assetExtension = std::move(extension);
        info.loadAsset = [load = std::move(load)](const AssetSource& source, std::string& error) {
            return std::shared_ptr<const void>(load(source, error));
        };
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    size_t TypeCount() const { return types_.size(); }

private:
    template <class T>
    TypeBuilder<T> Builder(TypeInfo& info) {
        return TypeBuilder<T>(
            info,
            [](const void* self, std::type_index t) { return static_cast<const ComponentRegistry*>(self)->Find(t); },
            this);
    }
    TypeInfo& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::set<std::string, std::less<>> modules_;
    TypeInfo discarded_;  // registrations that clash land here, so the first one stays intact
};

}  // namespace engine
