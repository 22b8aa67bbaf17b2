/*
 * Stamps source files so that a later change can be noticed, and resolves paths in a flattened
 * template by walking child indices down from a given root.
 */
#include "platform/content/TemplateData.h"

namespace engine {

// The error_code overloads do not throw; a missing file gets the minimum time and the largest
// size.
FileStamp FileStamp::Of(const std::filesystem::path& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.path = path;
    stamp.time = std::filesystem::last_write_time(path, ec);
    stamp.size = std::filesystem::file_size(path, ec);
    return stamp;
}

bool FileStamp::Unchanged() const {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return false;
    const auto bytes = std::filesystem::file_size(path, ec);
    return !ec && time == this->time && bytes == size;
}

int TemplateData::FindNode(int scope, std::string_view path) const {
    if (scope < 0 || static_cast<size_t>(scope) >= nodes.size()) return -1;
    if (path.starts_with("./")) path.remove_prefix(2);
    if (path.empty() || path == ".") return scope;
    int current = scope;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        int next = -1;
        // The first child with a matching name is taken for good: if it lacks the next part, the
        // search fails even when a twin has it.
        for (int child : nodes[static_cast<size_t>(current)].children)
            if (nodes[static_cast<size_t>(child)].name == part) {
                next = child;
                break;
            }
        if (next < 0) return -1;
        current = next;
    }
    return current;
}

size_t TemplateData::ComponentCount() const {
    size_t count = 0;
    for (const auto& n : nodes) count += n.components.size();
    return count;
}

// The type is part of the key, so two assets of different types can share a name.
std::string TemplateData::AssetKey(std::type_index type, std::string_view name) {
    return std::string(type.name()) + ":" + std::string(name);
}

}  // namespace engine
