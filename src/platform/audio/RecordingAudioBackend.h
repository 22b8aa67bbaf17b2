#pragma once
#include <cstdint>
#include <deque>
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
    double startTime = 0;            // real seconds on the recorder's clock
    std::optional<double> stopTime;  // when Stop ended it early; none if it ran out or still plays
    int sourceId = 0;
    std::string source;  // the source object's name
    std::string clip;    // the clip's name
    float length = 0;    // the clip's length, seconds
    float volume = 1;
    bool loop = false;
    bool oneShot = false;
};

// A backend that mixes nothing and remembers the sounds it played: what, when, on which source,
// how loud. A voice plays from its start for the clip's length (forever when looping) unless
// stopped. Every voice still playing is kept; of the ended ones only the latest kHistory, so a
// game that runs for hours holds a bounded record.
class RecordingAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;  // real seconds

    static constexpr size_t kHistory = 512;

    explicit RecordingAudioBackend(Clock realClock);

    AudioVoice Play(const AudioVoiceRequest& request) override;
    void Stop(AudioVoice voice) override;
    bool IsPlaying(AudioVoice voice) const override;

    const std::deque<AudioPlayRecord>& Plays() const { return plays_; }  // kept ones, in start order
    uint64_t PlayCount() const { return next_ - 1; }                     // every voice ever started
    std::vector<AudioPlayRecord> PlaysOn(std::string_view sourceName) const;
    int PlayingCount() const;  // voices playing now
    void Clear() { plays_.clear(); }

private:
    std::optional<size_t> IndexOf(AudioVoice voice) const;
    bool Playing(const AudioPlayRecord& record, double now) const;
    void ForgetEnded();

    Clock clock_;
    std::deque<AudioPlayRecord> plays_;
    AudioVoice next_ = 1;
};

}  // namespace engine
