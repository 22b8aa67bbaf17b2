/*
 * Turns a position in the level list into a template, using the level's name as the resource name.
 */
#include "game/LevelsData.h"

#include "platform/content/Resources.h"
#include "platform/core/Log.h"

engine::Prefab LevelsData::GetPrefab(int lvl) const {
    // Nothing is wrapped here: with five levels, position 4 is valid and 5 is logged and answered
    // with an empty prefab.
    if (lvl < 0 || static_cast<size_t>(lvl) >= levels.size()) {
        engine::Log::Error("LevelsData: no level at index " + std::to_string(lvl) + " (the list has " +
                           std::to_string(levels.size()) + ")");
        return {};
    }
    return engine::Resources::Load(LevelNameToString(levels[static_cast<size_t>(lvl)]));
}
