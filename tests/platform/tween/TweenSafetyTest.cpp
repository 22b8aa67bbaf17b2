/*
 * Checks what happens to tweens when their target is killed or destroyed, and how wrong input is
 * refused. A test component exposes a value and counts the writes to it, so a write made after its
 * destruction shows up in a counter that outlives it. The target tests step the clock, remove the
 * object and step on, looking for late writes or callbacks. The input tests capture the log and
 * check both the message and that the tween or sequence kept a usable state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTestSupport.h"

using namespace engine;
using engine::test::FrameHarness;
using engine::test::Journal;
using engine::test::Probe;
using engine::test::StepTo;

namespace {

// Something a tween can be aimed at that owns the value it moves.
// The write count lives outside, so a test can still read it once the gauge is gone.
class Gauge : public Component {
public:
    // The counter is borrowed, not owned, so it must outlive the component and its tweens.
    explicit Gauge(int* writes) : writes_(writes) {}
    float level = 0;
    // Both lambdas hold a plain pointer to this component. Setting the component as target is what
    // ties the tween to its lifetime; without it, the tween would go on reading and writing freed
    // memory after destruction.
    Tween TweenLevel(float to, float duration) {
        return Tweens::To([this] { return level; },
                          [this](float v) {
                              level = v;
                              ++*writes_;
                          },
                          to, duration)
            .SetEase(Ease::Linear)
            .SetTarget(this);
    }

private:
    int* writes_;
};

TEST(TweenTarget, KillByTargetStopsOnlyThatTargetsTweens) {
    FrameHarness h;
    GameObject* a = h.Create("A");
    GameObject* b = h.Create("B");
    Tweens::Move(a->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::Scale(a->transform(), 3.0f, 1);
    Tween other = Tweens::Move(b->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    StepTo(h, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Both tweens were made on the transform, yet killing by game object finds them, and the
    // return value is how many were killed.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    StepTo(h, 0.75f);
    // a stays at 5, where it was at the kill, while b goes on to 7.5 at 0.75 s.
    EXPECT_NEAR(a->transform().position().x, 5, 1e-3f);
    EXPECT_NEAR(b->transform().position().x, 7.5f, 1e-3f);
    EXPECT_TRUE(other.IsActive());
}

TEST(TweenTarget, KillByTargetWithCompleteJumpsToTheEnd) {
    FrameHarness h;
    GameObject* a = h.Create("A");
    int completions = 0;
    Tweens::Move(a->transform(), {10, 0, 0}, 1).OnComplete([&] { ++completions; });
    StepTo(h, 0.25f);
    // Here the transform serves as the key, and passing true finishes the tween first, including
    // its completion callback.
    EXPECT_EQ(Tweens::Kill(a->transform(), true), 1);
    EXPECT_EQ(a->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST(TweenTarget, ATweenMadeWhileKillingByTargetLivesOn) {
    FrameHarness h;
    GameObject* a = h.Create("A");
    Tween next;
    // The callback adds a tween for the same target while the kill is still running. The kill must
    // count and end only those that existed when it began, so the new one survives.
    Tweens::Move(a->transform(), {10, 0, 0}, 1).OnComplete([&] { next = Tweens::MoveY(a->transform(), 5, 1); });
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_TRUE(next.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(a));
}

TEST(TweenTarget, ADestroyedTargetIsNeverWrittenAgainAndItsCallbacksDoNotRun) {
    FrameHarness h;
    GameObject* go = h.Create();
    int writes = 0;
    Gauge* gauge = go->AddComponent<Gauge>(&writes);
    Journal j;
    Tween t = gauge->TweenLevel(10, 1).OnComplete(j.Note("complete")).OnKill(j.Note("kill"));
    StepTo(h, 0.5f);
    // Half a second gave 30 writes, one per frame, so the harness runs at 60 frames per second.
    EXPECT_EQ(writes, 30);
    Destroy(gauge);
    h.Step();  // it goes at the end of this frame, so the tween still moves it once
    EXPECT_EQ(writes, 31);
    StepTo(h, 2.0f);
    EXPECT_EQ(writes, 31);
    EXPECT_FALSE(t.IsActive());
    // Even the kill callback stays silent, since it may refer to the destroyed object.
    EXPECT_TRUE(j.entries.empty());
    // The manager must also let go of the tween and not merely skip it.
    EXPECT_EQ(h.engine().GetSystem<TweenManager>().ActiveCount(), 0);
}

TEST(TweenTarget, ANodeTweenOnADestroyedObjectStopsWithoutTouchingIt) {
    FrameHarness h;
    GameObject* parent = h.Create("Parent");
    GameObject* child = h.Create("Child", &parent->transform());
    bool completed = false;
    Tween move = Tweens::Move(child->transform(), {5, 5, 5}, 1).OnComplete([&] { completed = true; });
    // Still waiting for its delay when the node goes, so it has not yet read a start value. This
    // covers a tween that would first touch the node after its destruction.
    Tween spin = Tweens::Rotate(child->transform(), {0, 180, 0}, 1).SetDelay(2);
    StepTo(h, 0.5f);
    Destroy(parent);  // takes the child with it at the end of the frame
    StepTo(h, 3.5f);  // the delayed one would have started reading the node at 2 s
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(completed);
}

TEST(TweenTarget, KillingWithCompleteAfterTheTargetDiedDoesNotTouchIt) {
    FrameHarness h;
    GameObject* go = h.Create();
    int writes = 0;
    Gauge* gauge = go->AddComponent<Gauge>(&writes);
    bool completed = false;
    // Switching off the automatic release rules out that as the reason the tween is inactive at
    // the end.
    Tween t = gauge->TweenLevel(10, 1).SetAutoKill(false).OnComplete([&] { completed = true; });
    h.Step();
    Destroy(go);
    h.Step();
    t.Kill(true);
    t.Complete();
    // One write came from each of the two steps; the object still exists during the frame in which
    // it is destroyed. Kill and Complete must add none.
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTarget, ATweenInsideASequenceLosesItsTargetAndTheSequenceGoesOn) {
    FrameHarness h;
    GameObject* go = h.Create();
    int writes = 0;
    Gauge* gauge = go->AddComponent<Gauge>(&writes);
    Probe other;
    bool completed = false;
    Tweens::Sequence().Append(gauge->TweenLevel(1, 1)).Join(other.To(1, 2).SetEase(Ease::Linear)).OnComplete([&] {
        completed = true;
    });
    StepTo(h, 0.5f);
    Destroy(gauge);
    h.Step();
    // Read after the frame that removes the gauge, because that frame may still write once.
    const int lastWrites = writes;
    StepTo(h, 1.5f);
    EXPECT_EQ(writes, lastWrites);
    // The joined tween lasts 2 s, so at 1.5 s it is at 0.75, unaffected by the loss of its
    // neighbour.
    EXPECT_NEAR(other.value, 0.75f, 1e-3f);
    StepTo(h, 2.5f);
    EXPECT_TRUE(completed);
}

TEST(TweenTarget, ASequenceAimedAtADestroyedObjectIsKilledSilently) {
    FrameHarness h;
    GameObject* go = h.Create();
    Probe p;
    Journal j;
    // The inner tween moves a probe that is still alive. Only the sequence is aimed at the
    // destroyed object, and that alone must stop everything in it.
    engine::Sequence s = Tweens::Sequence()
                             .Append(p.To(1, 1))
                             .AppendCallback(j.Note("callback"))
                             .SetTarget(go)
                             .OnComplete(j.Note("complete"));
    StepTo(h, 0.5f);
    Destroy(go);
    h.Step();
    const int writes = p.writes;
    StepTo(h, 2.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(p.writes, writes);
    EXPECT_TRUE(j.entries.empty());
}

TEST(TweenInput, NegativeDurationLogsAndEndsAtOnce) {
    FrameHarness h;
    LogCapture capture;
    Probe p;
    // A negative duration is logged, and the tween then jumps to its end value on the next step
    // instead of being dropped.
    p.To(4, -1);
    h.Step();
    EXPECT_EQ(p.value, 4);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("duration -1"));
}

TEST(TweenInput, SequenceRefusesWhatItCannotHold) {
    FrameHarness h;
    LogCapture capture;
    Probe p;
    Tween dead;
    Tween started = p.To(1, 1);
    h.Step();
    // Created after the step, so it has not started and can still be put into a sequence.
    Tween twice = p.To(2, 1);
    // The first two are refused and only the third is accepted, which makes the duration 1. The
    // next two statements add three more refusals, and the errors must appear in this order.
    engine::Sequence s = Tweens::Sequence().Append(dead).Append(started).Append(twice);
    Tweens::Sequence().Append(twice);
    s.Append(s).Insert(-1, p.To(3, 1));
    const auto errors = capture.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("no longer active"), std::string::npos);
    EXPECT_NE(errors[1].find("already started"), std::string::npos);
    EXPECT_NE(errors[2].find("already in a sequence"), std::string::npos);
    EXPECT_NE(errors[3].find("cannot hold itself"), std::string::npos);
    EXPECT_NE(errors[4].find("Insert(-1"), std::string::npos);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    // This step starts the sequence, after which its timeline is fixed and a further append is
    // refused.
    h.Step();
    capture.Clear();
    s.AppendInterval(1);
    EXPECT_TRUE(capture.Contains("already started playing"));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
}

TEST(TweenInput, OddLoopCountsAndLateSettingsAreReported) {
    FrameHarness h;
    LogCapture capture;
    Probe p;
    // A negative count is taken as endless, which makes the duration infinite; a count of 0 is
    // played once.
    Tween endless = p.To(1, 1).SetLoops(-5);
    Tween once = p.To(1, 1).SetLoops(0);
    EXPECT_EQ(endless.Duration(), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(once.Duration(), 1);
    // An endless tween has no end to jump to, so this only warns and the tween keeps playing.
    endless.Complete();
    h.Step();
    // The step has already started this tween, so the new delay comes too late and is ignored with
    // a warning.
    once.SetDelay(1).SetRelative();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(capture.Contains("SetLoops(-5)"));
    EXPECT_TRUE(capture.Contains("endless loops"));
    EXPECT_TRUE(capture.Contains("SetDelay ignored"));
    EXPECT_TRUE(endless.IsPlaying());
}

}  // namespace
