/*
 * Turns a live object tree into template JSON by one recursive walk, with a single context tied to
 * the root the walk began at. A tag, layer or active flag that equals its NodeDesc default is left
 * out, since reading gives the same value back; the transform is always written. Nested templates
 * are not restored: their objects come out as plain nodes.
 */
#include "platform/content/TemplateWriter.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldIO.h"
#include "platform/content/Layers.h"
#include "platform/content/WriteContext.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

nlohmann::json WriteNode(const GameObject& object, const ComponentRegistry& registry, WriteContext& ctx) {
    nlohmann::json node = nlohmann::json::object();
    node["name"] = object.name;
    if (object.tag != "Untagged") node["tag"] = object.tag;
    if (object.layer() != 0) {
        const std::string layer = Layers::LayerToName(object.layer());
        // A layer without a name is written as its number, which the template reader accepts too.
        node["layer"] = layer.empty() ? nlohmann::json(object.layer()) : nlohmann::json(layer);
    }
    if (!object.activeSelf()) node["active"] = false;
    const SceneNode& t = object.transform();
    node["transform"] = {{"position", FieldIO<Vec3>::Write(t.localPosition(), ctx)},
                         {"rotation", FieldIO<Quat>::Write(t.localRotation(), ctx)},
                         {"scale", FieldIO<Vec3>::Write(t.localScale(), ctx)}};
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : object.components()) {
        Component& component = *c;
        // The lookup goes by the runtime type, so a derived component is not written under its
        // base's name.
        const TypeInfo* info = registry.Find(typeid(component));
        if (!info || !info->IsComponent()) continue;
        nlohmann::json out = info->WriteFields(info->target(component), ctx);
        out["type"] = info->name;
        if (!component.EnabledSelf()) out["enabled"] = false;
        components.push_back(std::move(out));
    }
    if (!components.empty()) node["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const SceneNode* child : t.children()) children.push_back(WriteNode(child->gameObject(), registry, ctx));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

nlohmann::json TemplateWriter::Write(const GameObject& root, const ComponentRegistry& registry) {
    WriteContext ctx(registry, &root);
    return WriteNode(root, registry, ctx);
}

}  // namespace engine
