#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/WindowOptions.h"

namespace engine {

class Engine;

// How DesktopApp::Run runs a game in a window. The game fills in the hooks; the command-line
// part comes from Consume, which takes the front end's own options out of an argument list and
// leaves the rest for the game's parser.
struct DesktopOptions {
    WindowOptions window;
    RendererOptions renderer;

    std::string screenshotPath;    // set: run `frames` frames, write the last one as a PNG, stop
    int frames = 0;                // frames to run, 0 = until the window closes (screenshot: 30)
    int reportFrames = 0;          // > 0: print a frame-time report over that many frames, then stop
    bool fixedStep = false;        // 1/60 s per Tick instead of the real frame time (screenshots)
    float maxFrameSeconds = 0.1f;  // a real frame longer than this ticks this much (a stall)
    bool installPointer = true;    // the mouse or touch screen drives the engine's input system
    bool installAudio = true;      // SDL2_mixer plays the engine's audio sources
    bool installHaptics = true;    // haptic pulses flash the border and rumble a gamepad

    // After the window is open and Screen has its size, before the first frame: build the scene.
    std::function<void(Engine&)> onStart;
    // Before each Tick, with the frame's index from 0: scripted input, autoplay.
    std::function<void(Engine&, int frame)> beforeFrame;
    // After each frame is drawn, before the swap: the back buffer holds the frame (Screenshot).
    std::function<void(Engine&, int frame)> afterDraw;

    // Takes --screenshot FILE, --frames N, --report N, --vsync on|off, --no-vsync, --size WxH,
    // --font PATH, --font-face N, --fixed-step, --hidden out of args (also as --opt=value). On a
    // bad value it sets error (what and which option) and leaves that option in args.
    static DesktopOptions Consume(std::vector<std::string>& args, std::string& error);
    static std::string Usage();  // one line per option, for a --help text
};

}  // namespace engine
