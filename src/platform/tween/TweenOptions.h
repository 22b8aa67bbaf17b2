#pragma once
#include "platform/core/EnumNames.h"

namespace engine {

// What a tween does when one loop ends and another begins.
enum class LoopType {
    Restart,      // jumps back to the start value
    Yoyo,         // plays the next loop backwards (two loops end where they began)
    Incremental,  // starts the next loop where the last one ended, adding the same change again
};

// How Tweens::Rotate turns from its start angles to the end angles.
enum class RotateMode {
    Fast,           // each axis the short way round (never more than 180 degrees)
    FastBeyond360,  // each axis by the plain difference, so 360 spins a full turn
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoopType, {engine::LoopType::Restart, "Restart"}, {engine::LoopType::Yoyo, "Yoyo"},
                  {engine::LoopType::Incremental, "Incremental"});
ENGINE_ENUM_NAMES(engine::RotateMode, {engine::RotateMode::Fast, "Fast"},
                  {engine::RotateMode::FastBeyond360, "FastBeyond360"});
