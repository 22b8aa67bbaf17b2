/*
 * Checks how tweens, pauses and callbacks are laid out on a shared timeline and played as one. The
 * tests build a sequence, step a simulated clock to absolute times and compare the probes' values,
 * which start at 0, with numbers worked out from the layout. Journals record which callbacks ran
 * and in what order. The inner tweens are linear, so a value directly shows the position on the
 * timeline. Building comes first: the layout is finished before the clock moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/tween/TweenTestSupport.h"

using namespace engine;
using engine::test::FrameHarness;
using engine::test::Journal;
using engine::test::Probe;
using engine::test::StepTo;

namespace {

Tween Linear(Probe& p, float to, float duration) { return p.To(to, duration).SetEase(Ease::Linear); }

struct Expectation {
    float seconds;
    float a, b, c;
};

TEST(Sequence, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    FrameHarness h;
    Probe a, b, c;
    int completions = 0;
    // a: [0,1]  b: [0,0.5] joined  c: [0.5,1.5] inserted  a again: [1.5,2.5] appended after all
    engine::Sequence s = Tweens::Sequence()
                             .Append(Linear(a, 1, 1))
                             .Join(Linear(b, 1, 0.5f))
                             .Insert(0.5f, Linear(c, 1, 1))
                             .Append(Linear(a, 3, 1))
                             .OnComplete([&] { ++completions; });
    // The last Append starts at the end of the whole timeline, 1.5 s, where the inserted tween
    // stops, and not at the end of the previously appended one. It adds 1 s, which gives 2.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    const Expectation table[] = {
        {0.25f, 0.25f, 0.5f, 0}, {0.5f, 0.5f, 1, 0}, {1.0f, 1, 1, 0.5f},
        {1.5f, 1, 1, 1},         {2.0f, 2, 1, 1},    {2.5f, 3, 1, 1},
    };
    for (const Expectation& e : table) {
        // StepTo takes a time since the start of the test, not an amount to add, so the rows must
        // be in rising order.
        StepTo(h, e.seconds);
        EXPECT_NEAR(a.value, e.a, 1e-3f) << "a at " << e.seconds;
        EXPECT_NEAR(b.value, e.b, 1e-3f) << "b at " << e.seconds;
        EXPECT_NEAR(c.value, e.c, 1e-3f) << "c at " << e.seconds;
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ATweenReadsItsStartValueWhenTheTimelineReachesIt) {
    FrameHarness h;
    Probe a;
    Tweens::Sequence().Append(Linear(a, 1, 1)).AppendInterval(0.5f).Append(Linear(a, 20, 1));
    StepTo(h, 1.25f);
    // Changed during the pause, before the second tween begins at 1.5 s. That tween then runs from
    // 10 to 20 and is at 15 after half a second; a start value of 1, left by the first tween,
    // would give 10.5.
    a.value = 10;
    StepTo(h, 2.0f);
    EXPECT_NEAR(a.value, 15, 1e-3f);
}

TEST(Sequence, CallbacksRunInTimelineOrderThenOnComplete) {
    FrameHarness h;
    Probe a;
    Journal j;
    Tweens::Sequence()
        .AppendCallback(j.Note("at 0"))
        .Append(Linear(a, 1, 0.5f))
        .AppendCallback(j.Note("at 0.5"))
        .InsertCallback(0.25f, j.Note("at 0.25"))
        .AppendInterval(0.5f)
        .AppendCallback(j.Note("at 1"))
        .OnComplete(j.Note("complete"));
    // A single step is enough to run a callback placed at time 0.
    h.Step();
    EXPECT_EQ(j.entries, (std::vector<std::string>{"at 0"}));
    StepTo(h, 0.3f);
    EXPECT_EQ(j.entries.back(), "at 0.25");
    StepTo(h, 2.0f);
    // The callback inserted at 0.25 was added after the one at 0.5, so the order follows the
    // timeline and not the order of the calls.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"at 0", "at 0.25", "at 0.5", "at 1", "complete"}));
}

TEST(Sequence, TwoLoopYoyoReturnsToTheStart) {
    FrameHarness h;
    Probe a, b;
    Journal j;
    engine::Sequence s = Tweens::Sequence()
                             .Append(Linear(a, 1, 1))
                             .Append(Linear(b, 1, 1))
                             .InsertCallback(1.0f, j.Note("middle"))
                             .SetLoops(2, LoopType::Yoyo);
    // One pass lasts 2 s and the second runs backwards. Clock time 2.5 is therefore position 1.5
    // again, and 3.5 is position 0.5, where b is already back at its start.
    StepTo(h, 1.5f);
    EXPECT_NEAR(b.value, 0.5f, 1e-3f);
    StepTo(h, 2.5f);  // half a second back from the end
    EXPECT_NEAR(a.value, 1, 1e-3f);
    EXPECT_NEAR(b.value, 0.5f, 1e-3f);
    StepTo(h, 3.5f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    EXPECT_EQ(b.value, 0);
    StepTo(h, 4.5f);
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(j.Count("middle"), 2);  // passed forwards, then backwards
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, RestartLoopsPutTheTweensBackEachLoop) {
    FrameHarness h;
    Probe a;
    // One loop lasts 1.5 s, made of a 0.5 s pause and a 1 s tween. At 1.75 s the tween has not
    // been reached again, yet its value must be back at 0. At 2.5 s the loop is 1 s old, so the
    // tween is halfway.
    Tweens::Sequence().AppendInterval(0.5f).Append(Linear(a, 1, 1)).SetLoops(2);
    StepTo(h, 1.25f);
    EXPECT_NEAR(a.value, 0.75f, 1e-3f);
    StepTo(h, 1.75f);  // 0.25 s into the second loop: still in its interval
    EXPECT_EQ(a.value, 0);
    StepTo(h, 2.5f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
}

TEST(Sequence, EaseSpansTheWholeTimelineAndDelayComesFirst) {
    FrameHarness h;
    Probe a;
    Tweens::Sequence().Append(Linear(a, 1, 0.5f)).Append(Linear(a, 2, 0.5f)).SetEase(Ease::OutQuad).SetDelay(0.5f);
    StepTo(h, 0.5f);
    EXPECT_EQ(a.value, 0);
    StepTo(h, 1.0f);  // timeline at OutQuad(0.5) = 0.75 s
    // The first tween ended at 1 after 0.5 s of timeline. At 0.75 s the second is halfway from 1
    // to 2.
    EXPECT_NEAR(a.value, 1.5f, 1e-3f);
}

TEST(Sequence, IntervalsAndPrependMoveEverythingLater) {
    FrameHarness h;
    Probe a, b;
    // Each prepend pushes what is already there to the right. a moves from [0, 1] to [0.5, 1.5]
    // and then to [1, 2], while b takes [0, 0.5].
    engine::Sequence s = Tweens::Sequence().Append(Linear(a, 1, 1)).PrependInterval(0.5f).Prepend(Linear(b, 1, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    StepTo(h, 0.25f);
    EXPECT_NEAR(b.value, 0.5f, 1e-3f);
    EXPECT_EQ(a.value, 0);
    StepTo(h, 1.5f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
}

TEST(Sequence, ATweenInsideDoesNotRunOnItsOwn) {
    FrameHarness h;
    Probe a;
    LogCapture capture;
    Tween inner = Linear(a, 1, 1);
    engine::Sequence s = Tweens::Sequence().Append(inner);
    s.Pause();
    // Once a tween is in a sequence, the sequence controls it. Playing or killing it through its
    // own handle changes nothing and logs one warning each.
    inner.Play();
    inner.Kill();
    StepTo(h, 0.5f);
    EXPECT_EQ(a.writes, 0);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    s.Play();
    // The sequence stood still until 0.5 s, so it has played for only half a second here.
    StepTo(h, 1.0f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
}

TEST(Sequence, KillMidwayKeepsValuesAndCompleteJumpsToTheEnd) {
    FrameHarness h;
    Probe a, b;
    Journal j;
    engine::Sequence killed = Tweens::Sequence().Append(Linear(a, 1, 1)).OnComplete(j.Note("killed complete"));
    engine::Sequence completed = Tweens::Sequence()
                                     .Append(Linear(b, 1, 1))
                                     .Append(Linear(b, 5, 1))
                                     .AppendCallback(j.Note("on the timeline"))
                                     .OnComplete(j.Note("completed complete"));
    StepTo(h, 0.5f);
    // Kill stops where it is and runs no completion callback, whereas Complete writes the final
    // value of the last tween and does run it.
    killed.Kill();
    completed.Complete();
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    EXPECT_EQ(b.value, 5);
    // Steps past the natural end of both sequences to show that neither writes or calls back
    // later.
    StepTo(h, 3.0f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    // Jumping to the end skips the callbacks on the timeline.
    EXPECT_EQ(j.entries, (std::vector<std::string>{"completed complete"}));
}

TEST(Sequence, RealTimeSequenceRunsAtTimeScaleZero) {
    FrameHarness h;
    Probe a, b;
    Tweens::Sequence().Append(Linear(a, 1, 1)).SetUpdate(true);
    Tweens::Sequence().Append(Linear(b, 1, 1));
    // Only the sequence set to real time goes on; the other follows scaled time and never writes.
    Time::SetTimeScale(0);
    StepTo(h, 0.5f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    EXPECT_EQ(b.writes, 0);
}

TEST(Sequence, SequencesNestAndDelaysBecomeOffsets) {
    FrameHarness h;
    Probe a, b;
    engine::Sequence inner = Tweens::Sequence().Append(Linear(a, 1, 1));
    // The tween's delay counts as part of the timeline: b waits until 0.5 s and runs to 1 s, so
    // the nested sequence starts at 1 s and is halfway at 1.5 s.
    Tweens::Sequence().Append(Linear(b, 1, 0.5f).SetDelay(0.5f)).Append(inner);
    StepTo(h, 0.5f);
    EXPECT_EQ(b.value, 0);
    StepTo(h, 0.75f);
    EXPECT_NEAR(b.value, 0.5f, 1e-3f);
    StepTo(h, 1.5f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
}

TEST(Sequence, RewindPutsEveryTweenBackAndRestartReplays) {
    FrameHarness h;
    Probe a, b;
    Journal j;
    engine::Sequence s = Tweens::Sequence()
                             .Append(Linear(a, 1, 1))
                             .Append(Linear(b, 1, 1))
                             .AppendCallback(j.Note("end"))
                             .SetAutoKill(false);
    StepTo(h, 1.5f);
    s.Rewind();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(s.IsPlaying());
    // The restart happens at 1.5 s on the clock, so 2.0 s is half a second into the replay, and
    // 4.0 s is past its 2 s length.
    s.Restart();
    StepTo(h, 2.0f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    EXPECT_EQ(b.value, 0);
    StepTo(h, 4.0f);
    EXPECT_EQ(b.value, 1);
    EXPECT_TRUE(s.IsComplete());
    // The first run was rewound at 1.5 s, before the callback at 2 s, so only the replay counts.
    EXPECT_EQ(j.Count("end"), 1);
}

}  // namespace
