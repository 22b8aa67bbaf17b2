/*
 * Plays sounds through an AudioSource and checks both its own isPlaying and the log kept by the
 * recording backend, so no audio device is needed. Calls on the source reach the backend through
 * the engine's AudioSystem, and each started sound adds one entry to Plays, in order of start.
 * Stepping the harness moves the clock by which sounds end. Clips hold silence, since just their
 * length matters here.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/FrameHarness.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::LogLevel;

namespace {

// 0.25 s at 1 kHz: 15 frames of 1/60 s.
std::shared_ptr<const AudioClip> Clip(const char* name, int frames = 250) {
    // The samples are all zero. With one channel a frame is one sample, so 250 of them at 1000 Hz
    // last 0.25 s.
    return std::make_shared<AudioClip>(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(frames)));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The harness must be declared first: members are initialized in this order, and the source is
    // created from it.
    engine::test::FrameHarness h;
    AudioSource* source = h.Create("Speaker")->AddComponent<AudioSource>();
    std::shared_ptr<const AudioClip> beep = Clip("Beep");

    engine::RecordingAudioBackend& recorder() { return *h.engine().GetSystem<engine::AudioSystem>().recording(); }
};

}  // namespace

TEST_F(AudioSourceTest, OneShotStopsPlayingOnceItsLengthHasPassed) {
    source->PlayOneShot(beep);
    EXPECT_TRUE(source->isPlaying());
    // 14 frames are 0.233 s, just short of the clip's 0.25 s; the 15th reaches the end. The two
    // checks pin the end to a single frame.
    h.Step(14);
    EXPECT_TRUE(source->isPlaying());
    h.Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NonLoopingPlayEndsAfterItsLength) {
    source->clip = beep;
    source->Play();
    h.Step(14);
    EXPECT_TRUE(source->isPlaying());
    h.Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    source->clip = beep;
    source->loop = true;
    source->Play();
    h.StepSeconds(5);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Five seconds are twenty lengths of the clip, but a loop stays one entry and does not add one
    // per round.
    ASSERT_EQ(recorder().Plays().size(), 1u);
    ASSERT_TRUE(recorder().Plays()[0].stopTime.has_value());
    EXPECT_NEAR(*recorder().Plays()[0].stopTime, 5.0, 1e-3);
}

// Sounds keep real time: a paused game (time scale 0) does not hold a one-shot open.
TEST_F(AudioSourceTest, SoundsEndOnRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    source->PlayOneShot(beep);
    h.Step(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, RecorderKeepsWhatPlayedWhenOnWhichSourceAndHowLoud) {
    AudioSource* other = h.Create("Music")->AddComponent<AudioSource>();
    source->volume = 0.8f;
    h.Step(30);
    // The source's volume and the call's scale multiply: 0.8 × 0.5 = 0.4. The 30 frames before
    // give the start time of 0.5 s.
    source->PlayOneShot(beep, 0.5f);
    other->volume = 3.f;  // above 1 counts as 1
    other->clip = Clip("Tune", 4000);
    other->loop = true;
    other->Play();

    const auto& plays = recorder().Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].source, "Speaker");
    EXPECT_EQ(plays[0].clip, "Beep");
    EXPECT_NEAR(plays[0].startTime, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].length, 0.25f);
    EXPECT_EQ(plays[1].source, "Music");
    EXPECT_EQ(plays[1].clip, "Tune");
    EXPECT_FLOAT_EQ(plays[1].volume, 1.f);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_NE(plays[0].sourceId, plays[1].sourceId);
    EXPECT_EQ(recorder().PlaysOn("Music").size(), 1u);
    EXPECT_EQ(recorder().PlayingCount(), 2);
}

TEST_F(AudioSourceTest, PlayReplacesThePreviousPlayButNeverAOneShot) {
    source->clip = Clip("Loop");
    source->loop = true;
    source->Play();
    // The shot lasts 1 s, so it cannot run out by itself in the two frames that follow. The two
    // sounds left at the end are this one and Next.
    source->PlayOneShot(Clip("Shot", 1000));
    h.Step(2);
    source->clip = Clip("Next");
    source->Play();
    const auto& plays = recorder().Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[0].stopTime.has_value());   // the first loop
    EXPECT_FALSE(plays[1].stopTime.has_value());  // the one-shot goes on
    EXPECT_EQ(recorder().PlayingCount(), 2);
}

TEST_F(AudioSourceTest, PlayWithoutAClipEndsTheSoundAndPlaysNothingQuietly) {
    source->clip = beep;
    source->loop = true;
    source->Play();
    source->clip = nullptr;
    engine::LogCapture capture;
    // Play first ends the running loop and then finds no clip. Unlike PlayOneShot with null, this
    // is a normal way to fall silent and logs nothing.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder().Plays().size(), 1u);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo) {
    source->PlayOneShot(beep);
    // The same clip can overlap itself on one source, and a single Stop ends both.
    source->PlayOneShot(beep);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, OneShotWithoutAClipWarnsAndPlaysNothing) {
    engine::LogCapture capture;
    source->PlayOneShot(nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(recorder().Plays().empty());
}

TEST_F(AudioSourceTest, DisabledSourceWarnsAndPlaysNothing) {
    source->SetEnabled(false);
    source->clip = beep;
    engine::LogCapture capture;
    source->Play();
    source->PlayOneShot(beep);
    // Each refused call gives its own warning, whether it was Play or PlayOneShot.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(recorder().Plays().empty());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceEndsItsSounds) {
    source->clip = beep;
    source->loop = true;
    source->Play();
    source->SetEnabled(false);
    EXPECT_EQ(recorder().PlayingCount(), 0);

    source->SetEnabled(true);
    // The loop is started again by hand so that the destruction below has a sound to end.
    source->Play();
    // After the step the source is gone with its object, so the last check asks the recorder and
    // not the source.
    engine::Destroy(&source->gameObject());
    h.Step();
    EXPECT_EQ(recorder().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, SoundsOfAReplacedBackendCountAsEnded) {
    source->clip = beep;
    source->loop = true;
    source->Play();
    // Passing null still leaves a recording backend, but a new one with an empty log: the one
    // entry at the end is the second Play, while the first went with the old backend.
    h.engine().GetSystem<engine::AudioSystem>().SetBackend(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(recorder().Plays().size(), 1u);
}
