/*
 * Walks a content folder once and answers name lookups from memory afterwards. `Scan` enters each
 * file it keeps twice under its extension: the relative path without the extension leads to the
 * file, and the bare stem leads to the path names that share it. `Find` tries the path first and
 * then the stem, so a scan has to come before lookups, and `Label` measures against the root of
 * that scan.
 */
#include "platform/content/ContentIndex.h"

#include <algorithm>

namespace engine {

void ContentIndex::Scan(const std::filesystem::path& root) {
    Clear();
    root_ = root;
    // Has to follow `Clear`, which resets it. It is set even when the root cannot be opened: the
    // loop then never runs and the index is empty.
    scanned_ = true;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, ec);
    const std::string& prefix = root.native();
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (!it->is_regular_file(ec) || !file.has_extension()) continue;
        const std::string extension = file.extension().string();
        // The iterator spells every file as the root's own text followed by the rest, so the rest
        // is the relative path: cut, not worked out component by component.
        std::string name = file.native().starts_with(prefix) ? file.native().substr(prefix.size())
                                                             : file.lexically_relative(root).generic_string();
        // With the root "content", "/levels/Level1.json" loses its slash here and ".json" below,
        // which leaves "levels/Level1".
        name.erase(0, std::min(name.size(), name.find_first_not_of('/')));
        if (name.size() <= extension.size()) continue;
        name.resize(name.size() - extension.size());
        NameTable& names = byExtension_[extension];
        names.byPath[name] = file;
        names.byStem[file.stem().string()].push_back(name);
    }
}

std::optional<std::filesystem::path> ContentIndex::Find(std::string_view name, std::string_view extension,
                                                        std::string* why) const {
    auto kind = byExtension_.find(extension);
    if (kind == byExtension_.end()) return std::nullopt;
    const NameTable& names = kind->second;
    // A path name wins over a shared stem: with Level1.json both at the root and in levels,
    // "Level1" means the root's file and is not ambiguous.
    if (auto it = names.byPath.find(name); it != names.byPath.end()) return it->second;
    auto stem = names.byStem.find(name);
    if (stem == names.byStem.end()) return std::nullopt;
    if (stem->second.size() > 1) {
        if (why) {
            std::vector<std::string> paths = stem->second;  // in the folder's order, which varies
            std::sort(paths.begin(), paths.end());
            *why = "the name \"" + std::string(name) + "\" is ambiguous (";
            for (size_t i = 0; i < paths.size(); ++i) *why += (i ? ", " : "") + paths[i];
            *why += "); use the path";
        }
        return std::nullopt;
    }
    // Cannot miss, as `Scan` puts a name in `byPath` before it lists it in `byStem`.
    return names.byPath.find(stem->second.front())->second;
}

std::string ContentIndex::Label(const std::filesystem::path& file) const {
    return file.lexically_relative(root_).generic_string();
}

std::vector<std::string> ContentIndex::Names() const {
    std::vector<std::string> names;
    if (auto json = byExtension_.find(".json"); json != byExtension_.end())
        for (const auto& [name, path] : json->second.byPath) names.push_back(name);
    return names;
}

}  // namespace engine
