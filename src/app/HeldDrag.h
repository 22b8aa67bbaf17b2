#pragma once
#include <cstdint>

#include "app/Autoplay.h"
#include "platform/math/Vec2.h"

namespace engine {
class ScriptedPointer;
}

// A finger that grabs a character and never lets go: it lands where the autoplay would (a bone
// of a standing character the camera sees), pulls up and then circles above the landing point,
// so the stick stays out for as long as the run lasts. For screenshots and frame reports of a
// drag; a player's game never uses it.
class HeldDrag {
public:
    static constexpr int kRiseFrames = 30;         // from the landing point up to the circle
    static constexpr float kRise = 220;            // pixels above the landing point the circle centres on
    static constexpr float kRadius = 70;           // pixels
    static constexpr float kTurnPerFrame = 0.06f;  // radians

    HeldDrag(engine::ScriptedPointer& pointer, uint32_t seed);

    // Call before each frame, with the pointer's position as the game saw it last frame.
    void BeforeFrame(engine::Vec2 seen);

    bool holding() const { return held_ >= 0; }

private:
    engine::Vec2 At(int frame) const;

    engine::ScriptedPointer& pointer_;
    Autoplay finder_;  // chooses the landing point; its own drag is never used
    int held_ = -1;    // frames since the landing, -1 before it
    engine::Vec2 landing_;
};
