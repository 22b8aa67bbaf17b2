#pragma once
#include <vector>

#include "game/LevelName.h"
#include "platform/content/Prefab.h"

// The ordered level list (authored asset "LevelsData"): position is play order, and an entry
// may appear more than once.
struct LevelsData {
    std::vector<LevelName> levels;

    // The template for list position `lvl`, asked of the resource store on every call; none
    // (logged) for a position outside the list or a template that is missing.
    engine::Prefab GetPrefab(int lvl) const;
};
