#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

struct FieldInfo;
struct TypeInfo;

// One authored field value, checked when its template was loaded. `scope` is the node index
// of the template root its paths start from (a nested template's own root for its values).
// The value and its place are shared, not copied, by every template that nests this one.
struct FieldSetting {
    const FieldInfo* field = nullptr;
    std::shared_ptr<const nlohmann::json> value;
    int scope = 0;
    std::shared_ptr<const std::string> pointer;  // where it was written, for messages
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
};

struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int parent = -1;
    std::vector<int> children;
    std::vector<ComponentDesc> components;
};

// A file that went into a parsed template or asset, as it was when read: the cache is fresh
// while every one is unchanged. One stat each way, as a cached template asks for each of its
// files on every load.
struct FileStamp {
    std::filesystem::path path;
    bool found = false;    // whether the file could be looked at when stamped
    bool regular = false;  // a regular file then, not a folder or a device
    int64_t seconds = 0;   // its last write time
    int64_t nanoseconds = 0;
    uintmax_t size = 0;

    static FileStamp Of(const std::filesystem::path& path);
    bool Unchanged() const;
    // Whether every stamp is unchanged and one of them is `file` as a regular file: the one stat
    // that says a cached entry is fresh also says its file is still there to be read.
    static bool FreshWith(const std::vector<FileStamp>& stamps, const std::filesystem::path& file);
    // Adds the stamps of `from` that `into` does not hold already (a template nests the same one
    // many times, and each copy would be looked at again).
    static void Append(std::vector<FileStamp>& into, const std::vector<FileStamp>& from);
    // The same file (by its path as the index spells it) in the same state.
    bool operator==(const FileStamp& other) const {
        return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds &&
               found == other.found && regular == other.regular && path.native() == other.path.native();
    }
};

// A parsed template with its nested templates flattened in. Nodes are in tree order: a parent
// comes before its children, and nodes[0] is the root.
struct TemplateData {
    std::string name;
    std::string file;
    std::vector<NodeDesc> nodes;
    std::map<std::string, std::shared_ptr<const void>> assets;  // by AssetKey
    std::vector<FileStamp> sources;

    // The node at `path` below the root `scope`: "" or "." is the root itself, "Body/Arm" a
    // descendant by child names (the first child of each name). -1 when there is none.
    int FindNode(int scope, std::string_view path) const;
    size_t ComponentCount() const;

    static std::string AssetKey(std::type_index type, std::string_view name);
};

// Why a load failed. `located` messages already name their file and place; the others
// ("no template named ...") are placed by the caller at the reference that asked.
struct LoadFailure {
    std::string message;
    bool located = false;
};

}  // namespace engine
