#pragma once
#include <filesystem>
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
class JsonCursor;
class ReadContext;
class WriteContext;

// One authored field: its name in content and how to read and write it on an instance of the
// type that declared it (`owner` points at that type).
struct FieldInfo {
    std::string name;
    std::function<bool(const nlohmann::json& value, void* owner, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* owner, WriteContext& ctx)> write;
    // The same read straight from the text, for field types that have one (null otherwise): it
    // gives up (false) on anything but a value `read` takes as it is, leaving `owner` to be
    // thrown away, and the caller reads the whole file again through `read`.
    std::function<bool(JsonCursor& in, void* owner, ReadContext& ctx)> readText;
};

// What an asset loader is asked for: the name, and the file of the type's extension that the
// name stands for under the content folder (null when there is none, or the type has no files).
struct AssetSource {
    std::string_view name;
    const std::filesystem::path* file = nullptr;
    std::string label;  // the file as messages name it ("audio/Hit1.wav"); "" without a file
};

// A registered component type, plain record or asset type with its field list.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> create;   // components only
    std::function<void*(Component&)> target;              // the component as the registered type
    std::function<std::shared_ptr<void>()> createRecord;  // records only (data assets, nested values)
    // Assets that are not JSON records (sounds, built-in meshes) are made by the module that owns
    // the type. On failure the loader returns null with one line in `error`.
    std::function<std::shared_ptr<const void>(const AssetSource& source, std::string& error)> loadAsset;
    std::string assetExtension;  // ".wav": the files loadAsset reads; "" when it reads none

    bool IsComponent() const { return static_cast<bool>(create); }
    const FieldInfo* FindField(std::string_view fieldName) const;

    // Reads every key of `object` into `owner` except the reserved ones; an unknown key fails.
    bool ReadFields(const nlohmann::json& object, void* owner, ReadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;
    nlohmann::json WriteFields(const void* owner, WriteContext& ctx) const;
    // Whether every field can be read straight from the text (a record nested in one may still
    // give up when it is reached).
    bool ReadsText() const;
    // ReadFields straight from the text of an object at `in`: true only when each key is a field
    // that reads from text, given once, and every value is one the field takes as it is, so that
    // `owner` holds what ReadFields makes of the same text. With `typed`, the object must also
    // carry "type": this type's name, which is not a field. False gives up and says nothing.
    bool ReadFieldsText(JsonCursor& in, void* owner, ReadContext& ctx, bool typed = false) const;
    // A whole data asset file straight from its text: its object, typed, and nothing after it but
    // space and comments. False gives up, as ReadFieldsText does.
    bool ReadAssetText(std::string_view text, void* owner, ReadContext& ctx) const;

    // A detached instance of a component type: checks fields and answers "is this a T" while a
    // template is checked, before any real component exists.
    Component& Scratch() const;

private:
    mutable std::shared_ptr<Component> scratch_;
};

}  // namespace engine
