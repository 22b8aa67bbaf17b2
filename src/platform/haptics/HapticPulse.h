#pragma once
#include "platform/core/EnumNames.h"

namespace engine {

// The kinds of one haptic pulse a device plays. Names and numbers are those the game's haptic
// kinds use, so the game converts with a cast.
enum class HapticPulse : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::HapticPulse, {engine::HapticPulse::Selection, "Selection"},
                  {engine::HapticPulse::Success, "Success"}, {engine::HapticPulse::Warning, "Warning"},
                  {engine::HapticPulse::Failure, "Failure"}, {engine::HapticPulse::LightImpact, "LightImpact"},
                  {engine::HapticPulse::MediumImpact, "MediumImpact"},
                  {engine::HapticPulse::HeavyImpact, "HeavyImpact"});
