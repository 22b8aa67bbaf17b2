/*
 * Owns the backend that sources play through, with a recorder on unscaled time as the default, and
 * raises the generation on each swap so that voices of the replaced backend are recognized as
 * stale.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend> Recorder() {
    return std::make_unique<RecordingAudioBackend>([] { return static_cast<double>(Time::unscaledTime()); });
}

}  // namespace

AudioSystem::AudioSystem(Engine&) : backend_(Recorder()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : Recorder();
    ++generation_;
}

RecordingAudioBackend* AudioSystem::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

}  // namespace engine
