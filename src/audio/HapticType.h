#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// The kind of one haptic pulse, handed to the device as it is (same numbers as engine::HapticPulse).
enum class HapticType : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

ENGINE_ENUM_NAMES(HapticType, {HapticType::Selection, "Selection"}, {HapticType::Success, "Success"},
                  {HapticType::Warning, "Warning"}, {HapticType::Failure, "Failure"},
                  {HapticType::LightImpact, "LightImpact"}, {HapticType::MediumImpact, "MediumImpact"},
                  {HapticType::HeavyImpact, "HeavyImpact"});
