#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Walking a template's JSON the way the loader reads it: objects by path of names from the root
// ("" the root), components by type.
class TemplateTree {
public:
    // The object at `path`, or null.
    static nlohmann::json* Find(nlohmann::json& root, std::string_view path);
    // Calls f(component, path of its object) for every component of `type`, depth first.
    static void ForEachComponent(nlohmann::json& root, std::string_view type,
                                 const std::function<void(nlohmann::json&, const std::string&)>& f);
    // The name of the child at `index` of the object, or "" when there is none (or it is unnamed).
    static std::string ChildName(const nlohmann::json& object, size_t index);
};
