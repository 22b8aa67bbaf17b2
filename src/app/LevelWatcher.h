#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Reloads the level in play whenever its template file changes on disk, so a designer sees an
// edit as soon as it is saved. It looks at the file's time every few frames; a file that does not
// load leaves the scene without a level (the loader says what is wrong) until it is fixed and
// saved again.
class LevelWatcher {
public:
    static constexpr int kLookEvery = 15;  // frames between looks at the file

    // Before each frame.
    void BeforeFrame();

    int reloads() const { return reloads_; }

private:
    std::filesystem::path FileOfLevelInPlay() const;

    int frame_ = 0;
    int reloads_ = 0;
    std::filesystem::path watched_;
    std::optional<std::filesystem::file_time_type> stamp_;
};
