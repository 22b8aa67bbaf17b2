#pragma once
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/FrameReport.h"

namespace engine {

class Engine;

// Runs an engine in a desktop window until the window closes (or Escape), or for the frames
// the options ask: poll SDL events (pointer, resize, quit), Tick with the real frame time
// (clamped to maxFrameSeconds), draw, swap.
//
//     engine::Engine engine;
//     std::string error;
//     auto options = engine::DesktopOptions::Consume(args, error);
//     options.onStart = [](engine::Engine& e) { BuildFirstScene(e); };
//     return engine::DesktopApp::Run(engine, options);
class DesktopApp {
public:
    // 0 when it ran (and wrote the screenshot, if asked); 1 when the window, the GL or the
    // screenshot failed (with one error line saying which). The report, when given, receives
    // the frame times of the run.
    static int Run(Engine& engine, const DesktopOptions& options, FrameReport* report = nullptr);

    // Whether a window could open here: a display is named ($DISPLAY or $WAYLAND_DISPLAY) and
    // SDL's video starts. For a game that falls back to headless play.
    static bool DisplayAvailable();
};

}  // namespace engine
