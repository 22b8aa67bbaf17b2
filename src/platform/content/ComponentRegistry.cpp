/*
 * Stores one TypeInfo per registered type and finds it by content name or by C++ type.
 */
#include "platform/content/ComponentRegistry.h"

namespace engine {

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type) {
    if (byName_.count(name) || byType_.count(type)) {
        Log::Error("content: the type \"" + name + "\" is registered twice; the first registration stays");
        // Emptied on each clash, so the caller gets a blank entry to fill.
        discarded_ = TypeInfo{};
        return discarded_;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // The TypeInfo lives on the heap, so this reference and both maps stay valid as types_ grows.
    TypeInfo& ref = *info;
    types_.push_back(std::move(info));
    byName_.emplace(std::move(name), &ref);
    byType_.emplace(type, &ref);
    return ref;
}

}  // namespace engine
