/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps the two together until the
 * destructor releases them. Open checks the size, starts SDL's video, sets the context attributes
 * and then has MakeWindow create the window, the context and the GL functions, in that order,
 * since each needs the one before. Failures release what was already made and give null. Once
 * open, the window's drawable size is passed to Screen by ApplyScreenSize.
 */
#include "platform/desktop/DesktopWindow.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace engine {

namespace {

void Fail(const std::string& what) { Log::Error("Desktop window: " + what); }

// Keeps the portrait shape while fitting the display's usable area (title bars, docks).
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    // Without usable bounds the requested size stands. Display 0 is the one measured, wherever the
    // window ends up.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The smallest ratio wins, and the 1 keeps a small window from growing. For 720 x 1280 on a
    // usable 1920 x 1000 the scale is 1000 / 1280 = 0.78125, which gives 562 x 1000.
    const float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                  static_cast<float>(usable.h) / static_cast<float>(height)});
    if (scale >= 1.0f) return;
    // The cast rounds down, so a very narrow side could reach 0 without the lower bound of 1.
    width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    Log::Info("Desktop window: " + std::to_string(width) + " x " + std::to_string(height) + " to fit the display");
}

// SDL reads these attributes while it creates the window and the context, so they have to be set
// before MakeWindow runs.
void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool LoadGl(bool retryFollows) {
    // Makes GLEW look up entry points even when the driver's extension string does not list them,
    // as happens in a core profile.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    // GLEW asks for extensions the core profile no longer lists; that error means nothing.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (status != GLEW_OK) {
        const std::string what =
            std::string("GLEW could not load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
        if (retryFollows) Log::Warning("Desktop window: " + what + "; trying a new window");
        else Fail(what);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::MakeWindow(const std::string& title, int width, int height,
                                                         unsigned flags, bool retryFollows, bool& glFailed) {
    glFailed = false;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        Fail(std::string("SDL could not make the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // GLEW finds its functions through the current context, so this comes before LoadGl.
    SDL_GL_MakeCurrent(window, context);
    if (!LoadGl(retryFollows)) {
        glFailed = true;
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // From here the object owns both handles. The constructor is private, which rules out
    // make_unique.
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, context));
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options) {
    // Checked before SDL starts, so this return has nothing to undo, and FitToDisplay can divide
    // by both sides.
    if (options.width <= 0 || options.height <= 0) {
        Fail("size " + std::to_string(options.width) + " x " + std::to_string(options.height) + " is not positive");
        return nullptr;
    }
    // SDL counts the starts of a subsystem, so a successful one is paired with one quit: below
    // when no window was made, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("no video (is DISPLAY set?): ") + SDL_GetError());
        return nullptr;
    }
    int width = options.width, height = options.height;
    if (options.fitToDisplay) FitToDisplay(width, height);
    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Under Xvfb, GLEW now and then finds no current context in a window made right after
    // another one closed; a second window then loads fine, so one failure is retried.
    bool glFailed = false;
    std::unique_ptr<DesktopWindow> made = MakeWindow(options.title, width, height, flags, true, glFailed);
    // Only a GL loading failure gets the second try; a missing window or context would have logged
    // its error already. Passing false makes a second loading failure an error instead of a
    // warning.
    if (!made && glFailed) made = MakeWindow(options.title, width, height, flags, false, glFailed);
    if (!made) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Needs the context that MakeWindow left current. A refusal does not fail Open; vsync() then
    // stays false.
    made->SetVsync(options.vsync);
    Log::Info(std::string("Desktop window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return made;
}

// Reverse order of creation: the context goes before its window, and the video subsystem last.
DesktopWindow::~DesktopWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PixelSize DesktopWindow::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

PixelSize DesktopWindow::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

// vsync_ changes only after the driver accepts, so vsync() reports the last setting that took
// effect.
bool DesktopWindow::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::Warning(std::string("Desktop window: the driver refused vsync ") + (on ? "on" : "off") + ": " +
                     SDL_GetError());
        return false;
    }
    vsync_ = on;
    return true;
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

// False covers both a minimised window and an unchanged size, so true means that Screen really got
// new dimensions.
bool DesktopWindow::ApplyScreenSize() {
    const PixelSize size = drawableSize();
    if (size.width <= 0 || size.height <= 0) return false;  // minimised: keep the last size
    if (size.width == Screen::width() && size.height == Screen::height()) return false;
    Screen::SetResolution(size.width, size.height);
    return true;
}

}  // namespace engine
