#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/haptics/HapticBackend.h"

namespace engine {

class RecordingHapticBackend;

// The engine's haptics: the backend pulses go to. Starts with a RecordingHapticBackend on the
// engine's real clock; a device front end sets its own.
class HapticsSystem : public EngineSystem {
public:
    explicit HapticsSystem(Engine& engine);
    ~HapticsSystem() override;

    HapticBackend& backend() { return *backend_; }
    void Play(HapticPulse pulse) { backend_->Play(pulse); }
    void SetBackend(std::unique_ptr<HapticBackend> backend);  // null puts a fresh recorder back
    RecordingHapticBackend* recording();                      // the backend when it is the recorder

private:
    std::unique_ptr<HapticBackend> backend_;
};

}  // namespace engine
