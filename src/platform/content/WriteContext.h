#pragma once
#include <optional>
#include <string>
#include <typeindex>

namespace engine {

class ComponentRegistry;
class GameObject;
struct TypeInfo;

// Writing values back to content: paths of referenced objects are taken from `root`.
class WriteContext {
public:
    WriteContext(const ComponentRegistry& registry, const GameObject* root) : registry_(registry), root_(root) {}

    const TypeInfo* FindType(std::type_index type) const;
    // "" for the root, "A/B" for a descendant; none for an object outside the tree.
    std::optional<std::string> PathOf(const GameObject& object) const;

private:
    const ComponentRegistry& registry_;
    const GameObject* root_;
};

}  // namespace engine
