/*
 * Answers references without building any objects, so a check can run before anything is
 * instantiated. Each lookup returns false with a reason in `why` when the target does not exist.
 */
#include "platform/content/CheckResolver.h"

#include "platform/content/Prefab.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/TemplateData.h"
#include "platform/content/TypeInfo.h"

namespace engine {

// Success means only that the path exists: `out` stays null, so callers must go by the return
// value.
bool CheckResolver::FindObject(int scope, std::string_view path, GameObject*& out, std::string& why) {
    out = nullptr;
    if (!data_) {
        why = "a data asset has no objects to refer to";
        return false;
    }
    if (data_->FindNode(scope, path) < 0) {
        why = "dangling reference: no object at \"" + std::string(path) + "\" in the template";
        return false;
    }
    return true;
}

// With no real components to test, each listed type's scratch instance stands in, and the first
// match is returned.
bool CheckResolver::FindComponent(int scope, std::string_view path, ComponentMatch matches, Component*& out,
                                  std::string& why) {
    GameObject* unused = nullptr;
    if (!FindObject(scope, path, unused, why)) return false;
    const NodeDesc& node = data_->nodes[static_cast<size_t>(data_->FindNode(scope, path))];
    for (const auto& c : node.components)
        if (matches(c.type->Scratch())) {
            out = &c.type->Scratch();
            return true;
        }
    why = "dangling reference: the object at \"" + std::string(path) + "\" has no component of this field's type";
    return false;
}

bool CheckResolver::FindTemplate(std::string_view name, Prefab& out, std::string& why) {
    if (!store_.HasResource(name)) {
        why = "missing template: no template named \"" + std::string(name) + "\"";
        return false;
    }
    out = Prefab(std::string(name));
    return true;
}

bool CheckResolver::FindAsset(std::type_index type, std::string_view name, std::shared_ptr<const void>& out,
                              std::string& why) {
    LoadFailure failure;
    out = store_.LoadAssetFor(type, name, failure, data_ ? &data_->sources : nullptr);
    if (!out) {
        // A located failure is also kept apart, as its message already points into the asset's own
        // file.
        if (failure.located) nestedFailure_ = failure.message;
        why = failure.message;
        return false;
    }
    // Keyed by type and name, so two asset types may use the same name.
    if (data_) data_->assets[TemplateData::AssetKey(type, name)] = out;
    return true;
}

}  // namespace engine
