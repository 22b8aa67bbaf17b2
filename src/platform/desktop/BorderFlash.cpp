/*
 * Keeps a single fading pulse as its start, strength and length, from which its level at a given
 * time is worked out on demand.
 */
#include "platform/desktop/BorderFlash.h"

#include <algorithm>

namespace engine {

void BorderFlash::Trigger(double now, float strength, float seconds) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (strength <= 0 || !(seconds > 0)) return;
    ++pulses_;
    // A 0.8 pulse half way through shows 0.4, so a 0.3 one is counted but not shown.
    if (StrengthAt(now) > strength) return;
    start_ = now;
    strength_ = strength;
    seconds_ = seconds;
}

float BorderFlash::StrengthAt(double now) const {
    if (seconds_ <= 0) return 0;
    const double t = (now - start_) / seconds_;
    if (t < 0 || t >= 1) return 0;
    return strength_ * static_cast<float>(1.0 - t);  // fades out linearly
}

}  // namespace engine
