#pragma once
#include <string>
#include <vector>

#include "common/WeaponType.h"
#include "game/LevelName.h"
#include "game/LevelsData.h"
#include "platform/content/AssetRef.h"

// Authored chapter records (asset "ChaptersData"). The game keeps them as content but never
// reads them: the chapter panel is driven by weapons.
struct Chapter {
    std::string icon;  // sprite resource name
    std::string chapterName;
    engine::AssetRef<LevelsData> levels;
    WeaponType weaponType = WeaponType::None;  // the weapon the chapter is played with
    int levelToUnlock = -1;                    // progress that unlocks it; -1: never by progress
};

struct ChaptersData {
    std::vector<Chapter> chapters;
};

// One level by name; authored, never read.
struct LevelData {
    LevelName name = LevelName::Level1;
};
