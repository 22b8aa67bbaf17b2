#pragma once
// Shared by the window tests (run under Xvfb): a window and renderer on a fresh engine, and
// pixel checks on what they drew.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace engine::test {

inline const char* kNoWindow =
    "no window could open: the window tests run under xvfb-run (see the desktop.xvfb CTest entry)";

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb PixelAt(const RgbImage& image, int x, int yFromTop) {
    x = std::clamp(x, 0, image.width - 1);
    yFromTop = std::clamp(yFromTop, 0, image.height - 1);
    const unsigned char* p = image.At(x, yFromTop);
    return {p[0], p[1], p[2]};
}

// A point in the game's screen convention (pixels from the bottom-left).
inline Rgb PixelAtScreen(const RgbImage& image, Vec3 screen) {
    return PixelAt(image, static_cast<int>(std::floor(screen.x)),
                   image.height - 1 - static_cast<int>(std::floor(screen.y)));
}

inline int Distance(Rgb p, Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return std::max({std::abs(p.r - channel(c.r)), std::abs(p.g - channel(c.g)), std::abs(p.b - channel(c.b))});
}

inline std::string Describe(Rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// A window, its renderer and an engine, stepped by hand: Tick 1/60 s, draw, read, swap.
class RenderRig {
public:
    explicit RenderRig(RendererOptions options = {}) {
        WindowOptions w;
        w.title = "ragrail test";
        w.fitToDisplay = false;
        w.vsync = false;
        window_ = DesktopWindow::Open(w);
        if (!window_) return;
        window_->ApplyScreenSize();
        renderer_ = GlRenderer::Create(options);
    }

    bool ok() const { return window_ && renderer_; }
    Engine& engine() { return engine_; }
    GlRenderer& renderer() { return *renderer_; }

    // Ticks `frames` frames, drawing each; returns the last frame's pixels. `now` is the real
    // time the renderer sees (for the haptic flash).
    RgbImage Run(int frames, double now = 0) {
        RgbImage image;
        for (int i = 0; i < frames; ++i) {
            engine_.Tick(1.0f / 60.0f);
            image = Draw(now);
        }
        return image;
    }
    RgbImage Draw(double now) {
        renderer_->Draw(engine_.world(), window_->drawableSize(), now);
        RgbImage image = Screenshot::CaptureBackBuffer(window_->drawableSize());
        window_->Swap();
        return image;
    }

private:
    Engine engine_;  // first: made current before the window sizes its Screen
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine::test
