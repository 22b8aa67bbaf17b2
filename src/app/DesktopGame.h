#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "platform/desktop/DesktopOptions.h"

namespace engine {
class Engine;
}

// The game in a desktop window: the same gameplay scene over the data directory's store and
// outbox as the headless game (GameSession), run by DesktopApp with the real frame time (1/60 s
// a frame for screenshots). The mouse is the finger; with autoplay (or the held drag) a scripted
// finger plays instead, in the window, so a person can watch it. A line per completed level.
class DesktopGame {
public:
    using Say = std::function<void(const std::string&)>;

    // The session's (seed, weapon, folders, level, ads, consent, splash) and the window's own.
    struct Options : GameSession::Options {
        bool autoplay = false;           // the headless game's autoplay drives the finger
        bool heldDrag = false;           // a finger grabs a character and keeps the stick out (HeldDrag)
        bool watch = false;              // reload the level in play when its template file changes
        engine::DesktopOptions desktop;  // window, screenshot, frames, report, vsync

        // For tests and tools: called before each frame after the scripted finger has moved, and
        // once the window has closed while the scene still stands.
        std::function<void(engine::Engine&, int frame)> beforeFrame;
        std::function<void(engine::Engine&, int frame)> afterDraw;  // drawn, before the swap
        std::function<void(engine::Engine&)> afterRun;
    };

    // 0 when it ran (and wrote the screenshot asked for); 1 when the window, the GL, the
    // screenshot or the gameplay scene failed (a scene that does not load leaves the window
    // showing the sky until it is closed); 2 for a bad data or content folder, before any
    // window opens. Lines (a completed level, what failed) go to `say`.
    static int Run(const Options& options, const Say& say);
    static int Run(const Options& options);  // lines on stdout
};
