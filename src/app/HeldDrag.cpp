#include "app/HeldDrag.h"

#include <algorithm>
#include <cmath>

#include "platform/input/ScriptedPointer.h"

HeldDrag::HeldDrag(engine::ScriptedPointer& pointer, uint32_t seed)
    : pointer_(pointer), finder_(pointer, seed, false) {}

void HeldDrag::BeforeFrame(engine::Vec2 seen) {
    if (held_ < 0) {
        // The autoplay presses on its first look at a stage it can reach; from then on the finger
        // is ours, and the frame after the press shows where it landed.
        if (finder_.presses() == 0) finder_.BeforeFrame();
        if (finder_.presses() > 0) held_ = 0;
        return;
    }
    if (held_ == 0) landing_ = seen;
    pointer_.MoveTo(At(++held_));
}

engine::Vec2 HeldDrag::At(int frame) const {
    const float rise = std::min(1.0f, static_cast<float>(frame) / kRiseFrames);
    const engine::Vec2 centre{landing_.x, landing_.y + kRise * rise};
    const float turn = static_cast<float>(std::max(0, frame - kRiseFrames)) * kTurnPerFrame;
    const float radius = kRadius * rise;
    return {centre.x + radius * std::sin(turn), centre.y - radius * (1 - std::cos(turn))};
}
