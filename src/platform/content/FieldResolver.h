#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
class GameObject;
class Prefab;

using ComponentMatch = bool (*)(const Component&);

// Answers the references a field may hold. While a template is checked, objects and components
// do not exist yet and the answers only say whether the target is there; while it is built, they
// are the new copies.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    // An object by path from the template root `scope` ("" or "." for the root, "Body/Arm").
    virtual bool FindObject(int scope, std::string_view path, GameObject*& out, std::string& why) = 0;
    // The first component on that object that `matches` accepts.
    virtual bool FindComponent(int scope, std::string_view path, ComponentMatch matches, Component*& out,
                               std::string& why) = 0;
    virtual bool FindTemplate(std::string_view name, Prefab& out, std::string& why) = 0;
    virtual bool FindAsset(std::type_index type, std::string_view name, std::shared_ptr<const void>& out,
                           std::string& why) = 0;
};

}  // namespace engine
