#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class ReadContext;
class WriteContext;

// One authored field: its name in content and how to read and write it on an instance of the
// type that declared it (`owner` points at that type).
struct FieldInfo {
    std::string name;
    std::function<bool(const nlohmann::json& value, void* owner, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* owner, WriteContext& ctx)> write;
};

// A registered component type or plain record with its field list.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> create;    // components only
    std::function<void*(Component&)> target;               // the component as the registered type
    std::function<std::shared_ptr<void>()> createRecord;   // records only (data assets, nested values)

    bool IsComponent() const { return static_cast<bool>(create); }
    const FieldInfo* FindField(std::string_view fieldName) const;

    // Reads every key of `object` into `owner` except the reserved ones; an unknown key fails.
    bool ReadFields(const nlohmann::json& object, void* owner, ReadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;
    nlohmann::json WriteFields(const void* owner, WriteContext& ctx) const;

    // A detached instance of a component type: checks fields and answers "is this a T" while a
    // template is checked, before any real component exists.
    Component& Scratch() const;

private:
    mutable std::shared_ptr<Component> scratch_;
};

}  // namespace engine
