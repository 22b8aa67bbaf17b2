/*
 * Logs two kinds of oddity in the level list: levels listed more than once, and levels that have a
 * template but no place in the list. The first pass fills firstIndex, which the second uses to
 * tell what is listed.
 */
#include "game/SequenceValidator.h"

#include <map>
#include <set>

#include "platform/content/Resources.h"
#include "platform/core/Log.h"

void SequenceValidator::CheckLevels() {
    using engine::Log;
    if (!levelsData) {
        Log::Error("LevelsData is not assigned.");
        return;
    }
    Log::Info("---- Duplicate Check ----");
    std::map<LevelName, size_t> firstIndex;
    const auto& levels = levelsData->levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        // emplace keeps the first index, so for A, B, A, A the entries at 2 and 3 are both
        // reported as "also at 0".
        auto [it, added] = firstIndex.emplace(levels[i], i);
        if (!added)
            Log::Warning("Duplicate: " + engine::EnumName(levels[i]) + " found at index " + std::to_string(i) +
                         " (also at " + std::to_string(it->second) + ")");
    }
    Log::Info("---- Missing Resource Check ----");
    for (LevelName level : engine::EnumValues<LevelName>()) {
        const std::string name = engine::EnumName(level);
        if (engine::Resources::Exists(name) && !firstIndex.count(level)) Log::Warning("Level Missing: '" + name + "' ");
    }
    Log::Info("Level sequence check complete.");
}
