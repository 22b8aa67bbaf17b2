#pragma once
#include "platform/math/Color.h"

namespace engine {

// The desktop's stand-in for a vibration motor: a band around the screen's edge that lights up
// and fades out over a short pulse. Times are the app's real seconds.
class BorderFlash {
public:
    // strength 0..1 sets the band's opacity and width; a new pulse replaces a weaker fading one.
    void Trigger(double now, float strength, float seconds);
    float StrengthAt(double now) const;  // 0 when no pulse is showing
    int pulses() const { return pulses_; }

    Color color{1.0f, 0.85f, 0.3f, 1.0f};

private:
    double start_ = 0;
    float strength_ = 0, seconds_ = 0;
    int pulses_ = 0;
};

}  // namespace engine
