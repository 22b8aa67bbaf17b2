#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// One sound the backend is asked to start. Volume is final: the source's volume times any
// one-shot scale, already clamped to >= 0.
struct AudioVoiceRequest {
    std::shared_ptr<const AudioClip> clip;  // never null
    int sourceId = 0;                       // the AudioSource asking, unique per engine
    std::string sourceName;                 // its object's name, for people reading records
    float volume = 1;
    bool loop = false;
    bool oneShot = false;  // PlayOneShot rather than Play
};

using AudioVoice = uint64_t;  // a started sound; 0 is none

// Where sounds are mixed: the desktop front end's mixer, or a recorder for tests and headless
// runs. Sounds run in real time: they do not pause or slow with the game's time scale.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual AudioVoice Play(const AudioVoiceRequest& request) = 0;
    virtual void Stop(AudioVoice voice) = 0;             // an ended or unknown voice is no error
    virtual bool IsPlaying(AudioVoice voice) const = 0;  // false once a non-looping voice has run its length

protected:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = default;
    AudioBackend& operator=(const AudioBackend&) = default;
};

}  // namespace engine
