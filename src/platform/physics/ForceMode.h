#pragma once
#include "platform/core/EnumNames.h"

namespace engine {

// How Rigidbody::AddForce and AddTorque read their vector.
enum class ForceMode {
    Force,           // newtons over the next step: mass matters
    Acceleration,    // m/s² over the next step: mass does not matter
    Impulse,         // N·s at once: Δv = J / m
    VelocityChange,  // m/s at once: mass does not matter
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ForceMode, {engine::ForceMode::Force, "Force"},
                  {engine::ForceMode::Acceleration, "Acceleration"}, {engine::ForceMode::Impulse, "Impulse"},
                  {engine::ForceMode::VelocityChange, "VelocityChange"});
