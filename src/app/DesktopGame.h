#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/WeaponType.h"
#include "game/LevelName.h"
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

    struct Options {
        bool autoplay = false;  // the headless game's autoplay drives the finger
        bool heldDrag = false;  // a finger grabs a character and keeps the stick out (HeldDrag)
        uint32_t seed = 1;
        std::optional<WeaponType> weapon;  // stored as equipped before the scene starts
        std::string ads = "fill";          // the ad simulators' fault profile
        std::string region;                // the consent flow's region ("" = settings file)
        std::string consent;               // the consent dialog's answer beforehand ("" = asked)
        bool skipSplash = false;           // the gameplay scene at once
        std::optional<std::filesystem::path> dataDir;
        std::optional<std::filesystem::path> contentDir;
        std::optional<LevelName> level;  // start at this level of the list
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
