// desktop_demo [--drag] [options]: the desktop front end on a demo scene. Drag to aim a stick,
// tap the button, Escape or close the window to quit. --drag scripts a drag that circles (the
// mouse is then ignored), for screenshots and frame reports with the stick out. --help lists
// the options.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "examples/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/Screen.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto drag = std::find(args.begin(), args.end(), "--drag");
    const bool scriptedDrag = drag != args.end();
    if (scriptedDrag) args.erase(drag);
    std::string error;
    engine::DesktopOptions options = engine::DesktopOptions::Consume(args, error);
    if (!error.empty() || !args.empty()) {
        const bool help = error.empty() && (args[0] == "--help" || args[0] == "-h");
        if (!help)
            std::fprintf(stderr, "desktop_demo: %s\n",
                         error.empty() ? ("unknown option " + args[0]).c_str() : error.c_str());
        std::fprintf(help ? stdout : stderr,
                     "usage: desktop_demo [--drag] [options]\n  --drag                script a circling drag (the "
                     "stick stays out)\n%s",
                     engine::DesktopOptions::Usage().c_str());
        return help ? 0 : 2;
    }
    options.window.title = "ragrail — desktop demo";
    options.onStart = [](engine::Engine& e) { demo::DemoScene::Build(e); };
    if (scriptedDrag) {
        options.installPointer = false;
        engine::ScriptedPointer* pointer = nullptr;
        options.beforeFrame = [pointer](engine::Engine&, int frame) mutable {
            if (!pointer) pointer = &engine::ScriptedPointer::Install();
            const float w = static_cast<float>(engine::Screen::width()),
                        h = static_cast<float>(engine::Screen::height());
            const float a = static_cast<float>(frame) * 0.05f;
            const engine::Vec2 at{w * (0.5f + 0.3f * std::cos(a)), h * (0.7f + 0.08f * std::sin(a))};
            if (frame == 2) pointer->Press(at);
            else pointer->MoveTo(at);
        };
    }
    engine::Engine engine;
    return engine::DesktopApp::Run(engine, options);
}
