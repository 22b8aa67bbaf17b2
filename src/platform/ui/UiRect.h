#pragma once
#include "platform/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle by its corners. In screen space: pixels, origin bottom-left.
struct UiRect {
    Vec2 min, max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a tap on the border of a button still presses it.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine
