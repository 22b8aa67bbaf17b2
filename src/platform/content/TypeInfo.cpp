/*
 * Turns JSON objects into fields of a live instance and back, with a type's field list as the only
 * map between the two. Reading is driven by the keys present, so a field left out of the content
 * keeps the value the instance already had.
 */
#include "platform/content/TypeInfo.h"

#include <algorithm>

#include "platform/content/ReadContext.h"
#include "platform/core/Component.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

bool TypeInfo::ReadFields(const nlohmann::json& object, void* owner, ReadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        PathStep step(ctx, key);
        if (!step.ok()) return false;
        const FieldInfo* field = FindField(key);
        if (!field) return ctx.Fail("unknown field: " + name + " has no field \"" + key + "\"");
        // The first failure ends the read, and fields read before it stay written on the owner.
        if (!field->read(value, owner, ctx)) return false;
    }
    return true;
}

nlohmann::json TypeInfo::WriteFields(const void* owner, WriteContext& ctx) const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : fields) out[f.name] = f.write(owner, ctx);
    return out;
}

Component& TypeInfo::Scratch() const {
    // Made on first use and then kept, so later calls share one instance; a type without `create`
    // cannot be asked for it.
    if (!scratch_) scratch_ = create();
    return *scratch_;
}

}  // namespace engine
