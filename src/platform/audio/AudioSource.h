#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSystem;

// A place sounds come from, played through the engine's AudioSystem backend. Sounds run in real
// time, so they end on schedule while the game's time scale is 0.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;  // what Play plays
    float volume = 1;                       // 0..1, applied when a sound starts
    bool loop = false;                      // Play repeats the clip until Stop; one-shots never loop

    // Starts `clip` from its beginning, ending the sound the previous Play started (one-shots
    // go on). Without a clip it only ends that sound.
    void Play();
    // Ends every sound of this source, one-shots included.
    void Stop();
    // Plays a clip once over whatever this source is playing, at volume × volumeScale.
    // Does not change `clip`. A null clip plays nothing and logs a warning.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // Whether any sound this source started still sounds.
    bool isPlaying() const;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct Started {
        AudioVoice voice;
        uint64_t generation;  // of the backend it was started on
    };

    AudioSystem& System() const;
    bool Sounding(const Started& started) const;
    AudioVoice StartVoice(const std::shared_ptr<const AudioClip>& what, float scale, bool oneShot);
    bool CanPlay(const char* operation) const;

    int sourceId_ = 0;
    std::optional<Started> main_;    // from Play
    std::vector<Started> oneShots_;  // still sounding when last looked at
};

}  // namespace engine
