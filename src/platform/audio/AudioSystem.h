#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace engine {

class RecordingAudioBackend;

// The engine's audio: the backend every AudioSource plays through. Starts with a
// RecordingAudioBackend on the engine's real clock; the desktop front end sets its mixer.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Null puts a fresh recorder back. Sounds started on the old backend count as ended.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    RecordingAudioBackend* recording();  // the backend when it is the recorder, else null

    int NewSourceId() { return ++lastSourceId_; }
    uint64_t generation() const { return generation_; }  // changes with every SetBackend

private:
    std::unique_ptr<AudioBackend> backend_;
    int lastSourceId_ = 0;
    uint64_t generation_ = 1;
};

}  // namespace engine
