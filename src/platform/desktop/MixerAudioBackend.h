#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class Engine;

// Plays the engine's sounds through SDL2_mixer: each request on a free mixer channel at its
// volume, looping when asked. A clip is converted once to the device's rate, format and channel
// count and kept while it lives. With no sound card, SDL_AUDIODRIVER=dummy mixes into nothing
// in real time.
class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;  // sounds at once

    // Null, after one warning saying why, when the audio device cannot open.
    static std::unique_ptr<MixerAudioBackend> Open();
    // Puts a mixer behind the engine's AudioSystem; when the device cannot open, the system keeps
    // its recording backend (and the one warning says so). True when the mixer is in place.
    static bool Install(Engine& engine);
    ~MixerAudioBackend() override;

    AudioVoice Play(const AudioVoiceRequest& request) override;
    void Stop(AudioVoice voice) override;
    bool IsPlaying(AudioVoice voice) const override;

    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }
    size_t cachedClips() const { return clips_.size(); }

private:
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    MixerAudioBackend(int rate, uint16_t format, int channels) : rate_(rate), format_(format), channels_(channels) {}
    Converted* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void ReleaseUnusedClips();
    int ChannelOf(AudioVoice voice) const;

    int rate_;
    uint16_t format_;
    int channels_;
    std::vector<std::unique_ptr<Converted>> clips_;
    std::vector<AudioVoice> channelVoice_ = std::vector<AudioVoice>(kChannels, 0);
    AudioVoice next_ = 1;
    bool warnedBusy_ = false;
};

}  // namespace engine
