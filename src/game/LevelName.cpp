/*
 * Turns a LevelName into its name-table text, and stops the build if the table's length or the
 * entries at positions 53 and 105 change.
 */
#include "game/LevelName.h"

static_assert(std::size(engine::EnumNameTable<LevelName>::entries) == 106);
static_assert(engine::EnumNameTable<LevelName>::entries[53].first == LevelName::LevelBrain);
static_assert(engine::EnumNameTable<LevelName>::entries[105].first == LevelName::WashingMachine);

std::string LevelNameToString(LevelName level) { return engine::EnumName(level); }
