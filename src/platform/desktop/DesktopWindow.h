#pragma once
#include <memory>
#include <string>

#include "platform/desktop/PixelSize.h"
#include "platform/desktop/WindowOptions.h"

struct SDL_Window;

namespace engine {

// An SDL window with an OpenGL 3.3 core context, made current on the calling thread. The
// game's Screen follows its drawable size (ApplyScreenSize), so cameras and canvases fit it.
class DesktopWindow {
public:
    // Null (after one error line saying why) when SDL, the window, the context or GLEW fails.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    PixelSize windowSize() const;    // points
    PixelSize drawableSize() const;  // pixels
    // Swap interval 1 or 0; false (and one warning) when the driver refuses.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    void Swap();
    // Sets the running engine's Screen to the drawable size; true when it changed.
    bool ApplyScreenSize();

    SDL_Window* handle() const { return window_; }

private:
    // One window with a current GL 3.3 context and GL loaded; glFailed tells a GL loading
    // failure (worth one more try) from the others.
    static std::unique_ptr<DesktopWindow> MakeWindow(const std::string& title, int width, int height, unsigned flags,
                                                     bool retryFollows, bool& glFailed);
    DesktopWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
    bool vsync_ = false;
};

}  // namespace engine
