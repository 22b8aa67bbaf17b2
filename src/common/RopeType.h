/*
 * Numbers the stick kinds from 0 to 5 and repeats them in the name list, which must stay in step.
 */
#pragma once
#include "platform/core/EnumNames.h"

// The stick kind of a rope weapon.
enum class RopeType { None = 0, Candy = 1, SpiderWeb = 2, Whip = 3, Electric = 4, Plunger = 5 };

ENGINE_ENUM_NAMES(RopeType, {RopeType::None, "None"}, {RopeType::Candy, "Candy"}, {RopeType::SpiderWeb, "SpiderWeb"},
                  {RopeType::Whip, "Whip"}, {RopeType::Electric, "Electric"}, {RopeType::Plunger, "Plunger"});
