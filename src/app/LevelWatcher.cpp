#include "app/LevelWatcher.h"

#include <system_error>

#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/LevelsData.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

// The level template is named after the list entry at the stored progress, which is also the
// one a reload makes again (even while no level stands after a broken save).
fs::path LevelWatcher::FileOfLevelInPlay() const {
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->allLevels || manager->allLevels->levels.empty()) return {};
    const int count = static_cast<int>(manager->allLevels->levels.size());
    const int index = ((UserPrefs::LevelsPlayed() % count) + count) % count;
    const std::string name = LevelNameToString(manager->allLevels->levels[static_cast<size_t>(index)]);
    return engine::Resources::ContentRoot() / "levels" / (name + ".json");
}

void LevelWatcher::BeforeFrame() {
    if (++frame_ % kLookEvery != 0) return;
    const fs::path file = FileOfLevelInPlay();
    std::error_code ec;
    const auto stamp = file.empty() ? fs::file_time_type{} : fs::last_write_time(file, ec);
    if (file.empty() || ec) return;
    if (file != watched_) {
        watched_ = file;
        stamp_ = stamp;
        return;
    }
    if (stamp_ && *stamp_ == stamp) return;
    stamp_ = stamp;
    engine::Log::Info("Watch: " + file.filename().string() + " changed; reloading the level");
    ++reloads_;
    GameManager::Instance->ReloadLevel();
}
