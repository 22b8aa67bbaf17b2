#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The resource names of a content folder. Every .json file is known by its path from the root
// without the extension ("levels/Level1") and, when no other file shares it, by its bare name
// ("Level1"), which is how the game names templates. Files of other kinds (".wav") are named the
// same way among the files of their own extension.
class ContentIndex {
public:
    void Scan(const std::filesystem::path& root);
    void Clear() {
        byExtension_.clear();
        scanned_ = false;
    }
    bool scanned() const { return scanned_; }

    // The file for a name; none when there is none or the bare name is ambiguous (then `why`).
    std::optional<std::filesystem::path> Find(std::string_view name, std::string* why = nullptr) const {
        return Find(name, ".json", why);
    }
    std::optional<std::filesystem::path> Find(std::string_view name, std::string_view extension,
                                              std::string* why) const;
    // "levels/Level1.json" for messages.
    std::string Label(const std::filesystem::path& file) const;
    std::vector<std::string> Names() const;  // every path name of a .json file, sorted

private:
    struct NameTable {
        std::map<std::string, std::filesystem::path, std::less<>> byPath;
        std::map<std::string, std::vector<std::string>, std::less<>> byStem;
    };

    std::filesystem::path root_;
    std::map<std::string, NameTable, std::less<>> byExtension_;
    bool scanned_ = false;
};

}  // namespace engine
