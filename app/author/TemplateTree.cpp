/*
 * Finds objects and components in a template's nested JSON, where objects are addressed by names
 * joined with slashes. Walk builds such paths on the way down and Find takes them apart again. A
 * missing or non-array list counts as empty.
 */
#include "author/TemplateTree.h"

using nlohmann::json;

namespace {

// Among siblings of the same name the first one wins.
json* Child(json& object, std::string_view name) {
    auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return nullptr;
    for (json& child : *children)
        if (child.is_object() && child.value("name", "") == name) return &child;
    return nullptr;
}

// f runs while the arrays are being iterated, so it may edit the component but must not add or
// remove entries in those arrays.
void Walk(json& object, const std::string& path, std::string_view type,
          const std::function<void(json&, const std::string&)>& f) {
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (json& component : *components)
            if (component.is_object() && component.value("type", "") == type) f(component, path);
    auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (json& child : *children) {
        if (!child.is_object()) continue;
        const std::string name = child.value("name", "");
        Walk(child, path.empty() ? name : path + "/" + name, type, f);
    }
}

}  // namespace

// For "Body/Arm" the first pass steps to Body and leaves "Arm"; the second finds no slash and uses
// up the rest.
json* TemplateTree::Find(json& root, std::string_view path) {
    json* at = &root;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        at = Child(*at, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

void TemplateTree::ForEachComponent(json& root, std::string_view type,
                                    const std::function<void(json&, const std::string&)>& f) {
    Walk(root, "", type, f);
}

std::string TemplateTree::ChildName(const json& object, size_t index) {
    auto children = object.find("children");
    if (children == object.end() || !children->is_array() || index >= children->size()) return "";
    const json& child = (*children)[index];
    return child.is_object() ? child.value("name", "") : "";
}
