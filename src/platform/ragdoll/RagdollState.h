#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace engine {

// Who moves a ragdoll's bones.
enum class RagdollState : int32_t {
    Standing = 0,          // the animator: bones are kinematic and follow the animated pose exactly
    Falling = 1,           // physics: bones are free bodies; muscles pull them toward the animated pose
    FallingAnimating = 2,  // as Falling, and the animator is kept running (switched back on, no switch-off pending)
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RagdollState, {engine::RagdollState::Standing, "Standing"},
                  {engine::RagdollState::Falling, "Falling"},
                  {engine::RagdollState::FallingAnimating, "FallingAnimating"});
