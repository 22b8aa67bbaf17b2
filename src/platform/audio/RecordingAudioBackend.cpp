#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(Clock realClock) : clock_(std::move(realClock)) {}

AudioVoice RecordingAudioBackend::Play(const AudioVoiceRequest& request) {
    AudioPlayRecord record;
    record.voice = next_++;
    record.startTime = clock_();
    record.sourceId = request.sourceId;
    record.source = request.sourceName;
    record.clip = request.clip ? request.clip->name() : std::string();
    record.length = request.clip ? request.clip->length() : 0.f;
    record.volume = request.volume;
    record.loop = request.loop;
    record.oneShot = request.oneShot;
    plays_.push_back(std::move(record));
    AudioVoice voice = plays_.back().voice;
    if (plays_.size() >= 2 * kHistory) ForgetEnded();
    return voice;
}

// Run once per kHistory plays, so each play costs a constant share. Order is kept, which the
// binary search of IndexOf relies on.
void RecordingAudioBackend::ForgetEnded() {
    double now = clock_();
    size_t older = plays_.size() - kHistory;
    auto end = std::remove_if(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(older),
                              [&](const AudioPlayRecord& r) { return !Playing(r, now); });
    plays_.erase(end, plays_.begin() + static_cast<std::ptrdiff_t>(older));
}

void RecordingAudioBackend::Stop(AudioVoice voice) {
    std::optional<size_t> index = IndexOf(voice);
    if (!index) return;
    double now = clock_();
    if (Playing(plays_[*index], now)) plays_[*index].stopTime = now;
}

bool RecordingAudioBackend::IsPlaying(AudioVoice voice) const {
    std::optional<size_t> index = IndexOf(voice);
    return index && Playing(plays_[*index], clock_());
}

std::vector<AudioPlayRecord> RecordingAudioBackend::PlaysOn(std::string_view sourceName) const {
    std::vector<AudioPlayRecord> on;
    std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(on),
                 [&](const AudioPlayRecord& r) { return r.source == sourceName; });
    return on;
}

int RecordingAudioBackend::PlayingCount() const {
    double now = clock_();
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const AudioPlayRecord& r) { return Playing(r, now); }));
}

// Voices are numbered in start order, so the record is found by binary search.
std::optional<size_t> RecordingAudioBackend::IndexOf(AudioVoice voice) const {
    auto it = std::lower_bound(plays_.begin(), plays_.end(), voice,
                               [](const AudioPlayRecord& r, AudioVoice v) { return r.voice < v; });
    if (it == plays_.end() || it->voice != voice) return std::nullopt;
    return static_cast<size_t>(it - plays_.begin());
}

// A hair of slack so a clip started on one frame reads as ended on the frame its length lands
// on, whatever the rounding of the clock's sum.
bool RecordingAudioBackend::Playing(const AudioPlayRecord& record, double now) const {
    if (record.stopTime || record.length <= 0) return false;
    return record.loop || now + 1e-6 < record.startTime + record.length;
}

}  // namespace engine
