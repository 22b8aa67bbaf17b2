#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/RecordingAudioBackend.h"

using engine::AudioClip;
using engine::AudioVoice;
using engine::AudioVoiceRequest;
using engine::RecordingAudioBackend;

namespace {

AudioVoiceRequest Request(std::shared_ptr<const AudioClip> clip, bool loop) {
    AudioVoiceRequest request;
    request.clip = std::move(clip);
    request.sourceName = "Effects";
    request.loop = loop;
    return request;
}

}  // namespace

// A headless run plays sounds for hours: the record of ended ones must not grow with it, while
// a voice that still plays stays known however old it is.
TEST(RecordingAudioBackend, KeepsABoundedHistoryOfEndedVoicesAndEveryPlayingOne) {
    double now = 0;
    RecordingAudioBackend recorder([&] { return now; });
    auto blip = std::make_shared<AudioClip>("Blip", 100, 1, std::vector<int16_t>(10, 0));  // 0.1 s
    auto hum = std::make_shared<AudioClip>("Hum", 100, 1, std::vector<int16_t>(100, 0));

    AudioVoice loop = recorder.Play(Request(hum, true));
    AudioVoice last = 0;
    const size_t plays = 20 * RecordingAudioBackend::kHistory;
    for (size_t n = 0; n < plays; ++n) {
        last = recorder.Play(Request(blip, false));
        now += 0.2;
    }

    EXPECT_LE(recorder.Plays().size(), 2 * RecordingAudioBackend::kHistory);
    EXPECT_GE(recorder.Plays().size(), RecordingAudioBackend::kHistory);
    EXPECT_EQ(recorder.PlayCount(), plays + 1);
    EXPECT_TRUE(recorder.IsPlaying(loop));
    EXPECT_EQ(recorder.Plays().front().voice, loop);
    EXPECT_EQ(recorder.Plays().back().voice, last);
    EXPECT_EQ(recorder.PlayingCount(), 1);
    recorder.Stop(loop);
    EXPECT_FALSE(recorder.IsPlaying(loop));
}
