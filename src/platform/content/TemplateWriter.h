#pragma once
#include <nlohmann/json.hpp>

namespace engine {

class ComponentRegistry;
class GameObject;

// Writes an object tree back in the template format: every registered component with all its
// fields, references as paths from `root`. Components of unregistered types are left out.
class TemplateWriter {
public:
    static nlohmann::json Write(const GameObject& root, const ComponentRegistry& registry);
};

}  // namespace engine
