#include "platform/desktop/PointerMapping.h"

namespace engine {

namespace {
float Scale(int pixels, int points) {
    return pixels > 0 && points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}
}  // namespace

Vec2 PointerMapping::WindowToScreen(float x, float y, PixelSize window, PixelSize drawable) {
    const float sx = Scale(drawable.width, window.width);
    const float sy = Scale(drawable.height, window.height);
    // Window points are whole pixels counted from the top; the game hits and casts rays through
    // pixel centres counted from the bottom.
    const float height =
        drawable.height > 0 ? static_cast<float>(drawable.height) : static_cast<float>(window.height) * sy;
    return {(x + 0.5f) * sx, height - (y + 0.5f) * sy};
}

Vec2 PointerMapping::TouchToScreen(float fx, float fy, PixelSize drawable) {
    return {fx * static_cast<float>(drawable.width), (1.0f - fy) * static_cast<float>(drawable.height)};
}

}  // namespace engine
