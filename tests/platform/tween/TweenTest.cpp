/*
 * Plays tweens against a frame harness and compares values, callback order and handle state at
 * chosen moments. Time advances through StepTo, which takes the time since the harness was made,
 * not a length to wait, so the times within one test must not go down. A frame is 1/60 s, which
 * puts 0.5 s at frame 30. The tweens reach the test's locals through captured references or
 * pointers, so those locals must outlive the stepping. A table covers the curves of a single float
 * tween; the separate tests cover control calls, callbacks, time scale and handles whose tween is
 * gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTestSupport.h"

using namespace engine;
using engine::test::FrameHarness;
using engine::test::Journal;
using engine::test::Probe;
using engine::test::StepTo;

namespace {

// A float tween made at time 0 from `start`, then the value expected at given times.
struct TimedCase {
    const char* name;
    // Value the probe holds before the tween is made; it matters for relative and From tweens,
    // which work from the current value.
    float start;
    std::function<void(Probe&)> make;
    // Times must be in rising order, because one probe is stepped through the whole list without a
    // reset.
    std::vector<std::pair<float, float>> expected;  // seconds, value
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedTweens : public ::testing::TestWithParam<TimedCase> {};

// The tween is made before any frame is stepped, so its clock starts at 0 and the listed seconds
// are also the tween's age, delay included.
TEST_P(TimedTweens, ReachTheExpectedValues) {
    const TimedCase& c = GetParam();
    FrameHarness h;
    Probe p{c.start};
    c.make(p);
    for (const auto& [seconds, value] : c.expected) {
        StepTo(h, seconds);
        // The tolerance absorbs the rounding that builds up when many 1/60 s frames are summed.
        EXPECT_NEAR(p.value, value, 1e-3f) << c.name << " at " << seconds << " s";
    }
}

// Worked values: OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75. A distance of 10 at speed 5
// takes 2 s. A restart loop at 1.25 s is 0.25 s into its second pass, so 2.5, while the last pass
// stays at 10. An incremental second pass runs from 10 to 20, so 15 at 1.5 s. A relative end of 10
// from 3 lands on 13. The From case is checked at 0 s, before any frame, so the jump has to happen
// while the tween is being set up.
INSTANTIATE_TEST_SUITE_P(
    Tween, TimedTweens,
    ::testing::Values(TimedCase{"Linear",
                                0,
                                [](Probe& p) { p.To(10, 1).SetEase(Ease::Linear); },
                                {{0.25f, 2.5f}, {0.5f, 5}, {1.0f, 10}, {1.5f, 10}}},
                      TimedCase{"DefaultEaseIsOutQuad", 0, [](Probe& p) { p.To(1, 1); }, {{0.5f, 0.75f}, {1.0f, 1}}},
                      TimedCase{"InQuad", 0, [](Probe& p) { p.To(1, 1).SetEase(Ease::InQuad); }, {{0.5f, 0.25f}}},
                      TimedCase{"DelayHoldsThenPlays",
                                0,
                                [](Probe& p) { p.To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f); },
                                {{0.25f, 0}, {0.5f, 0}, {1.0f, 5}, {1.5f, 10}}},
                      TimedCase{"SpeedBasedTakesDistanceOverSpeed",
                                0,
                                [](Probe& p) { p.To(10, 5).SetEase(Ease::Linear).SetSpeedBased(); },
                                {{1.0f, 5}, {2.0f, 10}}},
                      TimedCase{"TwoLoopYoyoReturnsToStart",
                                0,
                                [](Probe& p) { p.To(10, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo); },
                                {{0.5f, 5}, {1.0f, 10}, {1.5f, 5}, {2.0f, 0}, {3.0f, 0}}},
                      TimedCase{"RestartLoopsJumpBack",
                                0,
                                [](Probe& p) { p.To(10, 1).SetEase(Ease::Linear).SetLoops(2); },
                                {{0.5f, 5}, {1.25f, 2.5f}, {2.0f, 10}}},
                      TimedCase{"IncrementalLoopsAddTheChange",
                                0,
                                [](Probe& p) { p.To(10, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental); },
                                {{0.5f, 5}, {1.5f, 15}, {2.0f, 20}}},
                      TimedCase{"RelativeEndIsAnOffset",
                                3,
                                [](Probe& p) { p.To(10, 1).SetEase(Ease::Linear).SetRelative(); },
                                {{0.5f, 8}, {1.0f, 13}}},
                      TimedCase{"FromJumpsToTheEndValueAndPlaysBack",
                                7,
                                [](Probe& p) { p.To(0, 1).SetEase(Ease::Linear).From(); },
                                {{0, 0}, {0.5f, 3.5f}, {1.0f, 7}}},
                      TimedCase{"YoyoBackwardsMirrorsTheEase",
                                0,
                                [](Probe& p) {
                                    // At 1.5 s the way back is half done and must read 0.75, the
                                    // outward curve in reverse. Easing afresh from 1 down to 0
                                    // would give 0.25 there.
                                    p.To(1, 1).SetLoops(2, LoopType::Yoyo);
                                },  // OutQuad out, and back the same curve
                                {{0.5f, 0.75f}, {1.5f, 0.75f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The other value types share one clock and are sampled at half time, where each component should
// be midway between its start and end.
TEST(Tween, IntTweenRoundsAndVectorsInterpolate) {
    FrameHarness h;
    int count = 0;
    Vec2 v2;
    Color color = Color::black();
    Tweens::To([&] { return count; }, [&](int v) { count = v; }, 10, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(4, -2), 1).SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::white(), 1).SetEase(Ease::Linear);
    StepTo(h, 0.5f);
    // Thirty summed frames can fall just short of 0.5 s, so cutting off the fraction could give 4;
    // rounding makes the exact comparison hold.
    EXPECT_EQ(count, 5);
    EXPECT_NEAR(v2.x, 2, 1e-4f);
    EXPECT_NEAR(v2.y, -1, 1e-4f);
    EXPECT_NEAR(color.g, 0.5f, 1e-4f);
    // Black and white are both opaque, so alpha has to stay at 1 while the other channels move.
    EXPECT_NEAR(color.a, 1, 1e-6f);
}

// At 1.0 s the tween has played for 0.5 s. Starting from the 10 written during the wait it is at
// 15; a start value captured at creation would be 0 and give 10.
TEST(Tween, StartValueIsReadWhenTheDelayEnds) {
    FrameHarness h;
    Probe p;
    p.To(20, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    StepTo(h, 0.25f);
    p.value = 10;  // moved by something else while the tween waits
    StepTo(h, 1.0f);
    EXPECT_NEAR(p.value, 15, 1e-3f);
}

// Kill leaves the value where the last frame put it, runs OnKill and drops OnComplete.
TEST(Tween, KillMidwayKeepsTheValueAndSkipsOnComplete) {
    FrameHarness h;
    Probe p;
    Journal j;
    Tween t = p.To(10, 1).SetEase(Ease::Linear).OnComplete(j.Note("complete")).OnKill(j.Note("kill"));
    StepTo(h, 0.5f);
    t.Kill();
    // Counted after the kill, so a single later write fails the test even if it repeats the same
    // value.
    const int writes = p.writes;
    StepTo(h, 2.0f);
    EXPECT_NEAR(p.value, 5, 1e-3f);
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(j.entries, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
}

// Kill(true) completes first and kills second, so both callbacks run in that order.
TEST(Tween, KillWithCompleteJumpsToTheEndAndRunsOnCompleteOnce) {
    FrameHarness h;
    Probe p;
    Journal j;
    Tween t = p.To(10, 1).SetEase(Ease::Linear).OnComplete(j.Note("complete")).OnKill(j.Note("kill"));
    StepTo(h, 0.25f);
    t.Kill(true);
    // Compared exactly, because completing must land on the end value itself and not on an
    // interpolated neighbour.
    EXPECT_EQ(p.value, 10);
    // Stepping past the natural end at 1 s shows that OnComplete does not run a second time.
    StepTo(h, 2.0f);
    EXPECT_EQ(j.entries, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

// Complete skips what is left of the 5 s delay as well as the play time, and auto-kill makes the
// handle inactive without another frame.
TEST(Tween, CompleteBeforeTheDelayEndsStillLandsOnTheEnd) {
    FrameHarness h;
    Probe p{2};
    Tween t = p.To(10, 1).SetDelay(5);
    h.Step();
    t.Complete();
    EXPECT_EQ(p.value, 10);
    EXPECT_FALSE(t.IsActive());
}

// With auto-kill off, a finished tween is active and complete but not playing, and it can be run
// again through the same handle.
TEST(Tween, WithoutAutoKillACompletedTweenStaysForRewindAndRestart) {
    FrameHarness h;
    Probe p;
    int completions = 0;
    Tween t = p.To(10, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
    StepTo(h, 1.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // No frame has passed since Restart, so the start value must be written by the call itself.
    EXPECT_EQ(p.value, 0);
    StepTo(h, 2.0f);
    // Restarted at 1.5 s, the tween is 0.5 s into its second run here, hence 5.
    EXPECT_NEAR(p.value, 5, 1e-3f);
    StepTo(h, 3.0f);
    EXPECT_EQ(completions, 2);
}

// Rewind writes the start value, clears the elapsed time and pauses. Stepping to 1.0 s therefore
// changes nothing, and 0.5 s after Play the value is 1 + 10 * 0.5 = 6.
TEST(Tween, RewindGoesBackToTheStartAndPauses) {
    FrameHarness h;
    Probe p{1};
    Tween t = p.To(11, 1).SetEase(Ease::Linear);
    StepTo(h, 0.5f);
    t.Rewind();
    EXPECT_EQ(p.value, 1);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0);
    StepTo(h, 1.0f);
    EXPECT_EQ(p.value, 1);
    t.Play();
    StepTo(h, 1.5f);
    EXPECT_NEAR(p.value, 6, 1e-3f);
}

// Paused time does not count: 0.5 s before the pause and 0.25 s after it make 0.75 s, so the value
// is 7.5.
TEST(Tween, PauseHoldsAndPlayResumes) {
    FrameHarness h;
    Probe p;
    Tween t = p.To(10, 1).SetEase(Ease::Linear);
    StepTo(h, 0.5f);
    t.Pause();
    StepTo(h, 1.0f);
    EXPECT_NEAR(p.value, 5, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    StepTo(h, 1.25f);
    EXPECT_NEAR(p.value, 7.5f, 1e-3f);
    EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-3f);
}

// OnStart waits for the delay, and OnStepComplete runs at the end of both loops, the last one just
// before OnComplete. OnKill closes the list because auto-kill is left on.
TEST(Tween, CallbacksRunInOrderOnStartAfterTheDelay) {
    FrameHarness h;
    Probe p;
    Journal j;
    int updates = 0;
    p.To(1, 0.5f)
        .SetDelay(0.5f)
        .SetLoops(2)
        .OnStart(j.Note("start"))
        .OnUpdate([&] { ++updates; })
        .OnStepComplete(j.Note("step"))
        .OnComplete(j.Note("complete"))
        .OnKill(j.Note("kill"));
    StepTo(h, 0.4f);
    EXPECT_TRUE(j.entries.empty());
    EXPECT_EQ(updates, 0);
    StepTo(h, 2.0f);
    EXPECT_EQ(j.entries, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    // The delay ends on frame 30 and two 0.5 s loops end on frame 90; counting both ends gives 61
    // updates.
    EXPECT_EQ(updates, 61);  // from the frame the delay ran out through the last one
}

TEST(Tween, RealTimeTweenRunsAtTimeScaleZeroWhileAGameTimeOneStandsStill) {
    FrameHarness h;
    Probe game, real;
    game.To(10, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, which the time scale does not touch.
    real.To(10, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    StepTo(h, 0.5f);
    EXPECT_EQ(game.value, 0);
    // At scale 0 the game tween is not written at all, rather than being rewritten with the same
    // value.
    EXPECT_EQ(game.writes, 0);
    EXPECT_NEAR(real.value, 5, 1e-3f);
    Time::SetTimeScale(0.5f);
    StepTo(h, 1.0f);
    // Half a second at scale 0.5 is 0.25 s of game time, so the value is 2.5.
    EXPECT_NEAR(game.value, 2.5f, 1e-3f);
    EXPECT_EQ(real.value, 10);
}

TEST(Tween, DelayedCallRunsOnceAfterItsDelayAndKillCancelsIt) {
    FrameHarness h;
    int calls = 0, cancelled = 0, realCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Tween doomed = Tweens::DelayedCall(0.5f, [&] { ++cancelled; });
    // The last argument makes this call count real time, so it fires at 0.5 s even though game
    // time has stopped.
    Tweens::DelayedCall(
        0.5f, [&] { ++realCalls; }, true);
    StepTo(h, 0.4f);
    EXPECT_EQ(calls, 0);
    doomed.Kill();
    Time::SetTimeScale(0);
    StepTo(h, 0.6f);
    EXPECT_EQ(calls, 0);  // game time stands still
    EXPECT_EQ(realCalls, 1);
    Time::SetTimeScale(1);
    // Game time stood at 0.4 s during the freeze, so the first call comes due 0.1 s after the
    // scale returns to 1.
    StepTo(h, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(realCalls, 1);
}

// Duration and Elapsed include loops unless passed false. At 0.75 s a 0.5 s loop has finished once
// and is 0.25 s into its next pass.
TEST(Tween, DurationAndElapsedCountLoopsAndSpeedBasedDurationIsKnownOnceStarted) {
    FrameHarness h;
    Probe a, b;
    Tween loops = a.To(1, 0.5f).SetLoops(3);
    Tween endless = a.To(1, 0.5f).SetLoops(-1);
    Tween speed = b.To(10, 5).SetSpeedBased();
    EXPECT_FLOAT_EQ(loops.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(loops.Duration(false), 0.5f);
    EXPECT_EQ(endless.Duration(), std::numeric_limits<float>::infinity());
    // The duration is distance over speed, and the distance is unknown until the start value is
    // read; after that it is 10 / 5 = 2 s.
    EXPECT_EQ(speed.Duration(), 0);
    StepTo(h, 0.75f);
    EXPECT_FLOAT_EQ(speed.Duration(), 2);
    EXPECT_NEAR(loops.Elapsed(), 0.75f, 1e-4f);
    EXPECT_NEAR(loops.Elapsed(false), 0.25f, 1e-4f);
    EXPECT_EQ(loops.CompletedLoops(), 1);
}

// Covers both kinds of dead handle: one whose tween finished and was auto-killed, and one that
// never had a tween. Setters, control calls and queries must all accept them.
TEST(Tween, DeadHandlesDoNothingAndReadAsInactive) {
    FrameHarness h;
    Probe p;
    Tween finished = p.To(1, 0.1f);
    StepTo(h, 0.5f);
    Tween never;
    for (Tween* t : {&finished, &never}) {
        t->SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
        t->Kill(true);
        t->Complete();
        t->Restart();
        t->Play();
        EXPECT_FALSE(t->IsActive());
        EXPECT_FALSE(t->IsPlaying());
        EXPECT_FALSE(t->IsComplete());
        EXPECT_EQ(t->Elapsed(), 0);
        EXPECT_EQ(t->Duration(), 0);
        EXPECT_EQ(t->Target(), nullptr);
    }
    const int writes = p.writes;
    StepTo(h, 1.0f);
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(h.engine().GetSystem<TweenManager>().ActiveCount(), 0);
}

// By 1.0 s the second tween has had 30 frames, so it is at 5. Had it also advanced in the frame
// that made it, the value would be about 5.17.
TEST(Tween, ATweenMadeInACallbackPlaysFromTheNextFrame) {
    FrameHarness h;
    Probe first, second;
    first.To(1, 0.5f).OnComplete([&] { second.To(10, 1).SetEase(Ease::Linear); });
    StepTo(h, 0.5f);
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(second.writes, 0);
    StepTo(h, 1.0f);
    EXPECT_NEAR(second.value, 5, 1e-3f);
}

TEST(Tween, RestartFromOnCompleteKeepsAnAutoKillTweenAlive) {
    FrameHarness h;
    Probe p;
    int runs = 0;
    // Declared before it is assigned because the callback captures it by reference and restarts it
    // through this handle.
    Tween t;
    t = p.To(10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        // The first two completions restart the tween and the third does not, so auto-kill takes
        // it after three runs, at 1.5 s.
        if (++runs < 3) t.Restart();
    });
    StepTo(h, 2.0f);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(p.value, 10);
}

}  // namespace
