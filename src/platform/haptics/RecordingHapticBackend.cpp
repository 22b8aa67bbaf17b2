/*
 * Play reads the clock once per pulse, so the recorder needs a callable clock; Kinds copies the
 * pulses without their times.
 */
#include "platform/haptics/RecordingHapticBackend.h"

namespace engine {

void RecordingHapticBackend::Play(HapticPulse pulse) { pulses_.push_back({pulse, clock_()}); }

std::vector<HapticPulse> RecordingHapticBackend::Kinds() const {
    std::vector<HapticPulse> kinds;
    kinds.reserve(pulses_.size());
    for (const HapticRecord& r : pulses_) kinds.push_back(r.pulse);
    return kinds;
}

}  // namespace engine
