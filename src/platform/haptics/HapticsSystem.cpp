/*
 * Owns the backend that pulses go to and keeps the pointer non-null by falling back to a recorder,
 * which is why backend() and Play can dereference it unchecked.
 */
#include "platform/haptics/HapticsSystem.h"

#include "platform/core/Time.h"
#include "platform/haptics/RecordingHapticBackend.h"

namespace engine {
namespace {

std::unique_ptr<HapticBackend> Recorder() {
    return std::make_unique<RecordingHapticBackend>([] { return static_cast<double>(Time::unscaledTime()); });
}

}  // namespace

HapticsSystem::HapticsSystem(Engine&) : backend_(Recorder()) {}

HapticsSystem::~HapticsSystem() = default;

void HapticsSystem::SetBackend(std::unique_ptr<HapticBackend> backend) {
    backend_ = backend ? std::move(backend) : Recorder();
}

// Null while another kind of backend is set.
RecordingHapticBackend* HapticsSystem::recording() { return dynamic_cast<RecordingHapticBackend*>(backend_.get()); }

}  // namespace engine
