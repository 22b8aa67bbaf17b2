#pragma once
#include "platform/desktop/PixelSize.h"
#include "platform/math/Vec2.h"

namespace engine {

// Where SDL's pointer coordinates land in the game's screen convention: drawable pixels, origin
// bottom-left, y up. SDL reports the mouse in window points from the top-left corner (on a
// high-density display a point is several pixels) and fingers as fractions of the window.
class PointerMapping {
public:
    // A mouse position in window points → drawable pixels at the centre of that point. A window
    // or drawable with a zero side (minimised) maps point for pixel.
    static Vec2 WindowToScreen(float x, float y, PixelSize window, PixelSize drawable);
    // A finger at fractions (0..1 from the top-left) of the window → drawable pixels.
    static Vec2 TouchToScreen(float fx, float fy, PixelSize drawable);
};

}  // namespace engine
