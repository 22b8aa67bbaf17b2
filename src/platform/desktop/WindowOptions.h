#pragma once
#include <string>

namespace engine {

// How the desktop window opens. Sizes are window points; on a high-density display the
// drawable (and so the game's Screen) has more pixels.
struct WindowOptions {
    std::string title = "ragrail";
    int width = 720;  // portrait, as on a phone
    int height = 1280;
    bool resizable = true;
    bool vsync = true;
    // Shrinks the window (keeping its shape) when the display's usable area is smaller. Off for
    // screenshots and measurements, which want the exact size.
    bool fitToDisplay = true;
    bool hidden = false;
};

}  // namespace engine
