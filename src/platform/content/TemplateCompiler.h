#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/TemplateData.h"

namespace engine {

class ComponentRegistry;
class ResourceStore;

// Turns a template's JSON into TemplateData, checking everything a build could trip on: keys,
// component types, field names and values, paths of references, nested templates and the
// names of templates and assets. The first problem ends the read with one message.
//
// A node:  {"name": "Crate", "tag": "Prop", "layer": "Obstacle", "active": true,
//           "transform": {"position": [0,1,0], "rotation": [0,90,0], "scale": [1,1,1]},
//           "components": [{"type": "Mover", "enabled": true, "speed": 2, "target": "Lid"}],
//           "children": [ ...nodes... ]}
// A nested template instance: a node with "template": "Crate" (its own name, tag, layer,
// active and transform replace the nested root's; its components and children are added) and
//           "overrides": [{"path": "Lid", "component": "Hinge", "field": "angle", "value": 45},
//                         {"path": "Lid", "field": "active", "value": false}]
// Paths are from the root of the template that wrote them; a nested template's own values keep
// its own root.
class TemplateCompiler {
public:
    TemplateCompiler(ResourceStore& store, const ComponentRegistry& registry, std::string name, std::string file);

    std::shared_ptr<TemplateData> Compile(const nlohmann::json& root, LoadFailure& failure);

    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxNodes = 100000;

private:
    struct Pending {
        int node;
        size_t component;
        size_t field;
    };

    bool ShallowEnough(const nlohmann::json& value, const std::string& pointer);
    bool ReadNode(const nlohmann::json& j, const std::string& pointer, int parent, int scope, int depth);
    bool ReadInstance(const nlohmann::json& j, const std::string& pointer, int parent, int scope, int& index);
    bool ReadObjectKeys(const nlohmann::json& j, const std::string& pointer, int index);
    bool ReadTransform(const nlohmann::json& j, const std::string& pointer, NodeDesc& node);
    bool ReadComponents(const nlohmann::json& j, const std::string& pointer, int index, int scope);
    bool ReadChildren(const nlohmann::json& j, const std::string& pointer, int index, int scope, int depth);
    bool ReadOverrides(const nlohmann::json& j, const std::string& pointer, int instanceRoot, int scope);
    bool ReadOverride(const nlohmann::json& j, const std::string& pointer, int instanceRoot, int scope);
    bool ReadLayer(const nlohmann::json& j, const std::string& pointer, int& layer);
    bool CheckFields();
    bool Fail(const std::string& pointer, std::string_view what);
    bool Fail(LoadFailure nested);

    ResourceStore& store_;
    const ComponentRegistry& registry_;
    std::string file_;
    std::shared_ptr<TemplateData> data_;
    std::vector<Pending> pending_;
    LoadFailure failure_;
};

}  // namespace engine
