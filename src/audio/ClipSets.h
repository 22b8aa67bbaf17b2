#pragma once
#include <array>

#include "audio/ClipType.h"

// The fixed sets callers hand to SoundManager::PlayRandomSound and PlayRandomReactionSound. The
// order matters: a seeded run draws the same member by index.
struct ClipSets {
    ClipSets() = delete;

    // Drag and whip release.
    static constexpr std::array<ClipType, 3> hitSet = {ClipType::Hit1, ClipType::Hit2, ClipType::Hit3};
    // The punch landing on a character.
    static constexpr std::array<ClipType, 4> punchSet = {ClipType::PunchSound, ClipType::Hit1, ClipType::Hit2,
                                                         ClipType::Hit3};
    // Voice reactions: drag and whip release, punch.
    static constexpr std::array<ClipType, 4> reactionSetA = {ClipType::Ouch, ClipType::Impact3, ClipType::Impact5,
                                                             ClipType::Wheee};
    // Voice reactions: slime projectile on a character.
    static constexpr std::array<ClipType, 4> reactionSetB = {ClipType::Ouch, ClipType::Impact3, ClipType::Wheee,
                                                             ClipType::Impact5};
    // Voice reactions: a character knocked by another character.
    static constexpr std::array<ClipType, 3> reactionSetC = {ClipType::Ouch, ClipType::Impact3, ClipType::Impact5};
};
