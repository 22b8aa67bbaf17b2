// The SDL2_mixer backend on SDL's dummy driver: mixes in real time into nothing, no sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/desktop/MixerAudioBackend.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Tone(int rate, int channels, float seconds, bool asFloat) {
    // Cuts to whole frames before multiplying by the channels, so each channel gets equally many
    // samples: 44100 Hz for 0.05 s is 2205 frames, or 4410 samples in stereo.
    const size_t n = static_cast<size_t>(static_cast<float>(rate) * seconds) * static_cast<size_t>(channels);
    // Fills the clip with one constant value, which is enough because the tests look at playback
    // state, not at sound.
    if (asFloat) return std::make_shared<AudioClip>("tone", rate, channels, std::vector<float>(n, 0.25f));
    return std::make_shared<AudioClip>("tone", rate, channels, std::vector<int16_t>(n, 4000));
}

AudioVoiceRequest Request(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioVoiceRequest r;
    r.clip = std::move(clip);
    r.sourceName = "Speaker";
    r.loop = loop;
    return r;
}

class MixerAudio : public testing::Test {
protected:
    // Runs before each test and overwrites the variable, so the bad driver name set by the last
    // test cannot leak into another. It has to be set before a mixer is opened.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MixerAudio, ClipsOfAnyRateAndFormatPlayUntilStopped) {
    auto mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    // Playback runs in real time, so this sound must outlast the checks: five seconds do that
    // here, and looping does it for the 0.05 s clip below.
    const AudioVoice mono = mixer->Play(Request(Tone(22050, 1, 5, false)));
    const AudioVoice stereoLoop = mixer->Play(Request(Tone(44100, 2, 0.05f, true), true));
    ASSERT_NE(mono, 0u);
    ASSERT_NE(stereoLoop, 0u);
    EXPECT_NE(mono, stereoLoop);
    EXPECT_TRUE(mixer->IsPlaying(mono));
    EXPECT_TRUE(mixer->IsPlaying(stereoLoop));
    mixer->Stop(mono);
    EXPECT_FALSE(mixer->IsPlaying(mono));
    EXPECT_TRUE(mixer->IsPlaying(stereoLoop));
    mixer->Stop(12345);  // unknown: no error
    // Zero is what Play returns when it starts nothing, so it never counts as a playing voice.
    EXPECT_FALSE(mixer->IsPlaying(0));
}

TEST_F(MixerAudio, OneClipIsConvertedOnceAndSharedBySounds) {
    auto mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    const auto clip = Tone(48000, 1, 1, false);
    mixer->Play(Request(clip));
    mixer->Play(Request(clip));
    // Both requests hold the same clip object, so the cache has one entry for two sounds.
    EXPECT_EQ(mixer->cachedClips(), 1u);
}

TEST_F(MixerAudio, WhenEveryChannelIsBusyTheSoundIsDroppedWithOneWarning) {
    auto mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    LogCapture capture;
    const auto clip = Tone(48000, 1, 1, false);
    // Looping keeps each channel occupied, so none becomes free before the extra requests.
    for (int i = 0; i < MixerAudioBackend::kChannels; ++i) ASSERT_NE(mixer->Play(Request(clip, true)), 0u);
    EXPECT_EQ(mixer->Play(Request(clip)), 0u);
    EXPECT_EQ(mixer->Play(Request(clip)), 0u);
    // Two sounds were dropped, but the warning is not repeated.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("channels busy"));
}

TEST_F(MixerAudio, AnEmptyClipPlaysNothingAndSaysWhich) {
    auto mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    LogCapture capture;
    auto empty = std::make_shared<AudioClip>("silence", 48000, 1, std::vector<int16_t>{});
    // Returns 0 as for a full mixer, but logs an error that quotes the clip's name.
    EXPECT_EQ(mixer->Play(Request(empty)), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("\"silence\""));
}

TEST_F(MixerAudio, SourcesPlayThroughTheInstalledMixer) {
    test::FrameHarness h;
    ASSERT_TRUE(MixerAudioBackend::Install(h.engine()));
    // Null once the mixer has taken the recorder's place.
    EXPECT_EQ(h.engine().GetSystem<AudioSystem>().recording(), nullptr);
    auto* source = h.Create("Music")->AddComponent<AudioSource>();
    source->clip = Tone(44100, 2, 0.1f, false);
    // Keeps the 0.1 s clip sounding however long the step takes.
    source->loop = true;
    source->Play();
    h.Step();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerAudio, NoDeviceLeavesTheRecorderWithOneWarning) {
    // Replaces the dummy driver from SetUp with a name SDL does not know, so opening the device
    // fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::FrameHarness h;
    // Starts after the harness is built, so the count covers just what Install logs.
    LogCapture capture;
    EXPECT_FALSE(MixerAudioBackend::Install(h.engine()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("recorded, not heard"));
    // Stops the test if there is no recorder, as it is dereferenced below.
    ASSERT_NE(h.engine().GetSystem<AudioSystem>().recording(), nullptr);
    auto* source = h.Create("Sfx")->AddComponent<AudioSource>();
    source->PlayOneShot(Tone(48000, 1, 0.1f, false));
    // The source works as usual without a device; its play is recorded instead of heard.
    EXPECT_EQ(h.engine().GetSystem<AudioSystem>().recording()->Plays().size(), 1u);
}

}  // namespace
}  // namespace engine
