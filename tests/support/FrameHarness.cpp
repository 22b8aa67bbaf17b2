/*
 * Drives an engine by hand for tests: both timed calls turn seconds into frames and go through
 * Step, which ticks and counts them.
 */
#include "support/FrameHarness.h"

#include <cmath>

#include "platform/core/Random.h"

namespace engine::test {

FrameHarness::FrameHarness() : engine_(std::make_unique<Engine>()) { Random::InitState(12345); }

FrameHarness::~FrameHarness() = default;

void FrameHarness::Step(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        engine_->Tick(frameSeconds);
        ++frames_;
    }
}

void FrameHarness::StepSeconds(float seconds, float frameSeconds) {
    // The 1e-4 absorbs float error, so a quotient of 60.00001 gives 60 frames and not 61.
    Step(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)), frameSeconds);
}

bool FrameHarness::StepUntil(const std::function<bool()>& condition, float timeoutSeconds) {
    const int limit = static_cast<int>(std::ceil(timeoutSeconds / kFrame));
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

}  // namespace engine::test
