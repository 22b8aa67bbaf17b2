/*
 * Reads and writes the screen size held by the current RenderContext, so each engine has its own.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderContext.h"

namespace engine {

int Screen::width() { return RenderContext::Current().screenWidth; }
int Screen::height() { return RenderContext::Current().screenHeight; }

void Screen::SetResolution(int width, int height) {
    // Checked before either field is written, so a request such as 1080 x 0 leaves the width alone
    // too.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen: resolution " + std::to_string(width) + " x " + std::to_string(height) +
                   " refused; it stays " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()));
        return;
    }
    RenderContext& c = RenderContext::Current();
    c.screenWidth = width;
    c.screenHeight = height;
}

}  // namespace engine
