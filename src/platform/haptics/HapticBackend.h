#pragma once
#include "platform/haptics/HapticPulse.h"

namespace engine {

// What plays haptic pulses: a device's vibration service, or a recorder for tests and headless
// runs. What each kind feels like is the device's business.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual void Play(HapticPulse pulse) = 0;

protected:
    HapticBackend() = default;
    HapticBackend(const HapticBackend&) = default;
    HapticBackend& operator=(const HapticBackend&) = default;
};

}  // namespace engine
