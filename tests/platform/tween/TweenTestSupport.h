#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "support/FrameHarness.h"

namespace engine::test {

// A float a tween reads and writes, counting the writes so a test can tell "stood still" from
// "wrote the same value".
struct Probe {
    float value = 0;
    int writes = 0;

    auto Getter() {
        return [this] { return value; };
    }
    auto Setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
    Tween To(float end, float duration) { return Tweens::To(Getter(), Setter(), end, duration); }
};

// Records callbacks by name, in order.
struct Journal {
    std::vector<std::string> entries;
    auto Note(std::string what) {
        return [this, what] { entries.push_back(what); };
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries) n += e == what ? 1 : 0;
        return n;
    }
};

// Frames of the harness (1/60 s) from the start of the test to `seconds`.
inline int FramesAt(float seconds) { return static_cast<int>(std::lround(seconds * 60.0f)); }

// Steps until `seconds` of frames have gone by since the harness was made.
inline void StepTo(FrameHarness& h, float seconds) { h.Step(FramesAt(seconds) - h.framesStepped()); }

}  // namespace engine::test
