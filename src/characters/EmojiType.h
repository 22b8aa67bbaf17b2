#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// The emoji effects shown above a character. Content names them, so values are never renumbered.
enum class EmojiType : int32_t {
    Angry = 0,
    Clench = 1,
    Nervous = 2,
    Shock = 3,
    Cry = 4,
    Queasy = 5,
    Teary = 6,
};

ENGINE_ENUM_NAMES(EmojiType, {EmojiType::Angry, "Angry"}, {EmojiType::Clench, "Clench"},
                  {EmojiType::Nervous, "Nervous"}, {EmojiType::Shock, "Shock"}, {EmojiType::Cry, "Cry"},
                  {EmojiType::Queasy, "Queasy"}, {EmojiType::Teary, "Teary"});
