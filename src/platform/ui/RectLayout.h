#pragma once
#include "platform/math/Vec2.h"

namespace engine {

// Where a rect sits inside its parent's rect: anchors are fractions of the parent's rect
// (0,0 bottom-left, 1,1 top-right); the pivot is a fraction of the rect's own size;
// anchoredPosition is the pivot's offset from the anchor point (the anchors' corners blended by
// the pivot), and sizeDelta is what the rect adds to the distance between the anchors.
// Offsets and sizes are in the parent's units (canvas units at the top).
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Fills the parent exactly: what a node without rect data is taken to be.
    static constexpr RectLayout Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

}  // namespace engine
