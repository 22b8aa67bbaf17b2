#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// What a rewarded ad pays for. None (-1) is both "no reward pending" and an interstitial that
// carries no reward.
enum class RewardsType : int32_t {
    None = -1,
    LevelCompletion = 0,
    Weapon = 1,
    OTO = 2,
    Cash = 3,
    ChapterUnlock = 4,
};

ENGINE_ENUM_NAMES(RewardsType, {RewardsType::None, "None"}, {RewardsType::LevelCompletion, "LevelCompletion"},
                  {RewardsType::Weapon, "Weapon"}, {RewardsType::OTO, "OTO"}, {RewardsType::Cash, "Cash"},
                  {RewardsType::ChapterUnlock, "ChapterUnlock"});
