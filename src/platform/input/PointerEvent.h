#pragma once
#include "platform/math/Vec2.h"

namespace engine {

enum class PointerEventKind { Press, Move, Release };

// One change of the primary pointer as a backend reports it, in screen pixels (origin bottom-left).
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    Vec2 position;
};

}  // namespace engine
