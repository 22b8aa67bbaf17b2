#include "platform/content/ContentIndex.h"

namespace engine {

void ContentIndex::Scan(const std::filesystem::path& root) {
    Clear();
    root_ = root;
    scanned_ = true;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::filesystem::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        const std::string name = relative.generic_string();
        byPath_[name] = it->path();
        byStem_[relative.filename().string()].push_back(name);
    }
}

std::optional<std::filesystem::path> ContentIndex::Find(std::string_view name, std::string* why) const {
    if (auto it = byPath_.find(name); it != byPath_.end()) return it->second;
    auto stem = byStem_.find(name);
    if (stem == byStem_.end()) return std::nullopt;
    if (stem->second.size() > 1) {
        if (why) {
            *why = "the name \"" + std::string(name) + "\" is ambiguous (";
            for (size_t i = 0; i < stem->second.size(); ++i) *why += (i ? ", " : "") + stem->second[i];
            *why += "); use the path";
        }
        return std::nullopt;
    }
    return byPath_.find(stem->second.front())->second;
}

std::string ContentIndex::Label(const std::filesystem::path& file) const {
    return file.lexically_relative(root_).generic_string();
}

std::vector<std::string> ContentIndex::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, path] : byPath_) names.push_back(name);
    return names;
}

}  // namespace engine
