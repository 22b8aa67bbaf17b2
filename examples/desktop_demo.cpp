// desktop_demo [options]: the desktop front end on a demo scene. Drag to aim a stick, tap the
// button, Escape or close the window to quit. --help lists the options.
#include <cstdio>
#include <string>
#include <vector>

#include "examples/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    engine::DesktopOptions options = engine::DesktopOptions::Consume(args, error);
    if (!error.empty() || !args.empty()) {
        const bool help = error.empty() && (args[0] == "--help" || args[0] == "-h");
        if (!help) std::fprintf(stderr, "desktop_demo: %s\n", error.empty() ? ("unknown option " + args[0]).c_str() : error.c_str());
        std::fprintf(help ? stdout : stderr, "usage: desktop_demo [options]\n%s", engine::DesktopOptions::Usage().c_str());
        return help ? 0 : 2;
    }
    options.window.title = "ragrail — desktop demo";
    options.onStart = [](engine::Engine& e) { demo::DemoScene::Build(e); };
    engine::Engine engine;
    return engine::DesktopApp::Run(engine, options);
}
