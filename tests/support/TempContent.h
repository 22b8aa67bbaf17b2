#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Resources.h"

// A throw-away content folder, made the content root while it lives.
class TempContent {
public:
    TempContent() : previous_(engine::Resources::ContentRoot()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-content-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
        engine::Resources::SetContentRoot(root_);
    }
    ~TempContent() {
        engine::Resources::SetContentRoot(previous_);
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes "levels/Level1.json" and friends; the new name is seen by the next load.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        engine::Resources::SetContentRoot(root_);  // rescans the folder
    }
    // Rewrites an existing file in place, leaving the folder's names and the caches as they are.
    void Overwrite(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& relative) { std::filesystem::remove(root_ / relative); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};
