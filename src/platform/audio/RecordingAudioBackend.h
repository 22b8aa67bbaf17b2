#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

// One sound that was started, as the recorder saw it.
struct AudioPlayRecord {
    AudioVoice voice = 0;
    double startTime = 0;                // real seconds on the recorder's clock
    std::optional<double> stopTime;      // when Stop ended it early; none if it ran out or still plays
    int sourceId = 0;
    std::string source;                  // the source object's name
    std::string clip;                    // the clip's name
    float length = 0;                    // the clip's length, seconds
    float volume = 1;
    bool loop = false;
    bool oneShot = false;
};

// A backend that mixes nothing and remembers every sound: what, when, on which source, how loud.
// A voice plays from its start for the clip's length (forever when looping) unless stopped.
class RecordingAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;  // real seconds

    explicit RecordingAudioBackend(Clock realClock);

    AudioVoice Play(const AudioVoiceRequest& request) override;
    void Stop(AudioVoice voice) override;
    bool IsPlaying(AudioVoice voice) const override;

    const std::vector<AudioPlayRecord>& Plays() const { return plays_; }  // in start order
    std::vector<AudioPlayRecord> PlaysOn(std::string_view sourceName) const;
    int PlayingCount() const;  // voices playing now
    void Clear() { plays_.clear(); }

private:
    std::optional<size_t> IndexOf(AudioVoice voice) const;
    bool Playing(const AudioPlayRecord& record, double now) const;

    Clock clock_;
    std::vector<AudioPlayRecord> plays_;
    AudioVoice next_ = 1;
};

}  // namespace engine
