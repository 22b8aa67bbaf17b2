#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace engine {
class Engine;
}

namespace demo {

// A small scene that shows every kind of thing the desktop renderer draws: a sky, a ground, lit
// boxes and a capsule, a skinned column swaying, a zig-zag line, a particle burst, and a
// canvas with a top bar titled "关卡 1", a progress bar, a count-down ring and a button that
// blips, flashes the border (a haptic pulse) and counts its taps.
// Dragging anywhere off the UI draws a stick from the capsule to the pointer.
class DemoScene {
public:
    static constexpr engine::Color kSkyColor{0.36f, 0.62f, 0.92f, 1};
    static constexpr engine::Color kLineColor{1.0f, 0.1f, 0.85f, 1};
    static constexpr engine::Color kCapsuleColor{1.0f, 0.55f, 0.15f, 1};
    static constexpr engine::Vec3 kCapsulePosition{0, 1, 0};
    static constexpr float kLineWidth = 0.14f;
    static std::vector<engine::Vec3> LinePoints();  // world positions of the zig-zag

    // Builds the scene into the engine's world (the Screen should already have its size).
    static void Build(engine::Engine& engine);
};

}  // namespace demo
