/*
 * Turns template data into live objects in two passes inside one construction batch. CreateObjects
 * makes the objects and components, then SetFields reads the authored values into them, while
 * BuildResolver turns reference paths into the new copies. The passes are separate because a field
 * may refer to an object further down the node list. Objects and components are indexed by node
 * number throughout, which is what ties nodes, references and fields together. If a value cannot
 * be set, Build takes the whole copy down again.
 */
#include "platform/content/TemplateBuilder.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldResolver.h"
#include "platform/content/Prefab.h"
#include "platform/content/ReadContext.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// References resolve to the objects and components just made for this copy of the template.
class BuildResolver : public FieldResolver {
public:
    // Keeps references, not copies, so all three arguments must outlive the resolver.
    BuildResolver(const TemplateData& data, const std::vector<GameObject*>& objects,
                  const std::vector<std::vector<Component*>>& components)
        : data_(data), objects_(objects), components_(components) {}

    bool FindObject(int scope, std::string_view path, GameObject*& out, std::string& why) override {
        const int node = data_.FindNode(scope, path);
        if (node < 0) {
            why = "dangling reference: no object at \"" + std::string(path) + "\"";
            return false;
        }
        out = objects_[static_cast<size_t>(node)];
        return true;
    }
    // Takes the first match in authored order, so of two matching components on one object the
    // earlier one wins.
    bool FindComponent(int scope, std::string_view path, ComponentMatch matches, Component*& out,
                       std::string& why) override {
        const int node = data_.FindNode(scope, path);
        if (node < 0) {
            why = "dangling reference: no object at \"" + std::string(path) + "\"";
            return false;
        }
        for (Component* c : components_[static_cast<size_t>(node)])
            if (matches(*c)) {
                out = c;
                return true;
            }
        why = "dangling reference: no matching component at \"" + std::string(path) + "\"";
        return false;
    }
    // Passes on the name without loading anything; ResourceStore::Resolve loads the template when
    // the prefab is instantiated.
    bool FindTemplate(std::string_view name, Prefab& out, std::string&) override {
        out = Prefab(std::string(name));
        return true;
    }
    // Looks only among the assets the template data already holds, by type and name together, so a
    // build reads no asset files.
    bool FindAsset(std::type_index type, std::string_view name, std::shared_ptr<const void>& out,
                   std::string& why) override {
        auto it = data_.assets.find(TemplateData::AssetKey(type, name));
        if (it == data_.assets.end()) {
            why = "missing asset: \"" + std::string(name) + "\"";
            return false;
        }
        out = it->second;
        return true;
    }

private:
    const TemplateData& data_;
    const std::vector<GameObject*>& objects_;
    const std::vector<std::vector<Component*>>& components_;
};

// Walks the nodes in index order and needs each parent to come before its children, since the
// parent's object is dereferenced to attach them.
void CreateObjects(World& world, const TemplateData& data, const TemplateBuilder::Placement& placement,
                   std::vector<GameObject*>& objects, std::vector<std::vector<Component*>>& components) {
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const NodeDesc& node = data.nodes[i];
        if (i == 0 && placement.rootsOnly) continue;
        SceneNode* parent = nullptr;
        // In a scene node 0 has no object, so its children get a null parent and deeper nodes
        // attach as usual: with parents -1, 0, 1, node 1 has no parent and node 2 goes under node
        // 1.
        if (node.parent < 0) parent = placement.parent;
        else if (!(placement.rootsOnly && node.parent == 0))
            parent = &objects[static_cast<size_t>(node.parent)]->transform();
        GameObject* object = world.CreateGameObject(node.name, parent);
        object->tag = node.tag;
        object->SetLayer(node.layer);
        object->transform().SetLocalPosition(node.position);
        object->transform().SetLocalRotation(node.rotation);
        object->transform().SetLocalScale(node.scale);
        if (i == 0) {
            // Set after the authored local pose, which they override. Each is optional on its own,
            // so giving only a position keeps the authored local rotation.
            if (placement.position) object->transform().SetPosition(*placement.position);
            if (placement.rotation) object->transform().SetRotation(*placement.rotation);
        }
        if (!node.active) object->SetActive(false);
        objects[i] = object;
        for (const ComponentDesc& desc : node.components) {
            std::unique_ptr<Component> component = desc.type->create();
            // Only a Behaviour can be switched off, and it is done before AddComponent so the
            // component is never attached enabled.
            if (!desc.enabled)
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->SetEnabled(false);
            // One entry per description, in the same order, because SetFields pairs the two by
            // index.
            components[i].push_back(object->AddComponent(std::move(component)));
        }
    }
}

// Stops at the first value that cannot be read and logs it. A scene's unmade root has no
// components, so its fields are passed over.
bool SetFields(const ComponentRegistry& registry, const TemplateData& data, FieldResolver& resolver,
               const std::vector<std::vector<Component*>>& components) {
    ReadContext ctx(registry, resolver, data.file);
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        for (size_t c = 0; c < components[i].size(); ++c) {
            const ComponentDesc& desc = data.nodes[i].components[c];
            void* target = desc.type->target(*components[i][c]);
            for (const FieldSetting& s : desc.fields) {
                // One context serves all fields, so both its base pointer and its scope must be
                // set anew for each; otherwise errors and reference paths would start from the
                // previous field's place.
                ctx.SetBase(*s.pointer);
                ctx.scope = s.scope;
                if (!s.field->read(*s.value, target, ctx)) {
                    Log::Error(ctx.Error());
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool TemplateBuilder::Build(World& world, const TemplateData& data, const Placement& placement,
                            std::vector<GameObject*>& objects) {
    objects.assign(data.nodes.size(), nullptr);
    // Leaves before the batch is opened, so there is none to close.
    if (data.nodes.empty()) return false;
    std::vector<std::vector<Component*>> components(data.nodes.size());
    world.BeginConstruction();
    CreateObjects(world, data, placement, objects, components);
    BuildResolver resolver(data, objects, components);
    const bool ok = SetFields(ComponentRegistry::Of(world.engine()), data, resolver, components);
    // Picks the tops of the new trees; the null test leaves out a scene's unmade container.
    auto isRoot = [&](size_t i) {
        return objects[i] && (data.nodes[i].parent < 0 || (placement.rootsOnly && data.nodes[i].parent == 0));
    };
    // Deactivated before the batch closes, so none of the half-made objects wakes up.
    if (!ok)
        for (size_t i = 0; i < objects.size(); ++i)
            if (isRoot(i)) objects[i]->SetActive(false);
    // Reached on failure too, so the batch opened above is closed either way.
    world.EndConstruction();
    if (!ok) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (isRoot(i)) world.Destroy(objects[i]);
        // Back to one null per node, so the caller is not left with pointers to destroyed objects.
        objects.assign(data.nodes.size(), nullptr);
    }
    return ok;
}

}  // namespace engine
