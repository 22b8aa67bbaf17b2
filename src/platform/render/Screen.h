#pragma once

namespace engine {

// The screen (window or phone display) in pixels; origin bottom-left, y up. 720 × 1280 until
// the front end or a test says otherwise.
class Screen {
public:
    static int width();
    static int height();
    // Both must be positive; anything else logs one error and keeps the current size.
    static void SetResolution(int width, int height);
};

}  // namespace engine
