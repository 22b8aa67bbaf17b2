#pragma once
#include "platform/math/Vec2.h"

namespace engine {

// A question to the event system about one pointer: where it is, in screen pixels.
struct PointerEventData {
    Vec2 position;
};

}  // namespace engine
