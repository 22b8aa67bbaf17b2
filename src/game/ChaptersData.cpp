/*
 * Stops the build unless ChaptersData and LevelData can be default-constructed.
 */
#include "game/ChaptersData.h"

static_assert(std::is_default_constructible_v<ChaptersData> && std::is_default_constructible_v<LevelData>);
