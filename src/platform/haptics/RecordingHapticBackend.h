#pragma once
#include <functional>
#include <vector>

#include "platform/haptics/HapticBackend.h"

namespace engine {

struct HapticRecord {
    HapticPulse pulse;
    double time;  // real seconds on the recorder's clock
};

// A backend that plays nothing and remembers every pulse and when it was asked for.
class RecordingHapticBackend : public HapticBackend {
public:
    using Clock = std::function<double()>;  // real seconds

    explicit RecordingHapticBackend(Clock realClock) : clock_(std::move(realClock)) {}

    void Play(HapticPulse pulse) override;

    const std::vector<HapticRecord>& Pulses() const { return pulses_; }  // in order asked
    std::vector<HapticPulse> Kinds() const;                              // the pulses alone
    void Clear() { pulses_.clear(); }

private:
    Clock clock_;
    std::vector<HapticRecord> pulses_;
};

}  // namespace engine
