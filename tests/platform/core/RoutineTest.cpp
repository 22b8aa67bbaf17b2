/*
 * Runs coroutine routines and delayed calls of one component through a frame harness and judges
 * them by the counters and flags they leave. Each test gets a fresh harness and component, starts
 * routines or calls, steps frames or seconds, then reads the result. Waits and delays move on only
 * while the harness steps, so the order of start, time scale change and step decides what a test
 * proves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Ref.h"
#include "support/FrameHarness.h"

using namespace engine;

namespace {

class Timed : public Behaviour {
public:
    Routine WaitGame(float s) {
        co_await Seconds{s};
        gameDone = true;
    }
    Routine WaitReal(float s) {
        co_await RealSeconds{s};
        realDone = true;
    }
    Routine Counter() {
        // Never returns, so it ends only when it is stopped or its object is destroyed.
        for (;;) {
            ++count;
            co_await NextFrame{};
        }
    }
    Routine Immediate() {
        ++count;
        co_return;
    }
    Routine UntilFlag() {
        // The lambda captures this, so each check reads the current flag, not its value at the
        // start.
        co_await WaitUntil{[this] { return flag; }};
        gameDone = true;
    }
    void Ping() { ++pings; }
    void Pong() { ++pongs; }
    bool gameDone = false, realDone = false, flag = false;
    int count = 0, pings = 0, pongs = 0;
};

class RoutineTest : public ::testing::Test {
protected:
    test::FrameHarness h;
    // Must stay below h: members are initialised in declaration order, and this one needs a built
    // harness.
    Timed* t = h.Create("T")->AddComponent<Timed>();
};

TEST_F(RoutineTest, RunsUpToItsFirstWaitAtOnceThenOncePerFrame) {
    t->StartRoutine(t->Counter());
    EXPECT_EQ(t->count, 1);
    h.Step(3);
    // One from the start plus three frames.
    EXPECT_EQ(t->count, 4);
}

TEST_F(RoutineTest, FinishingAtOnceGivesAnEmptyHandle) {
    RoutineHandle handle = t->StartRoutine(t->Immediate());
    EXPECT_FALSE(handle);
    EXPECT_EQ(t->count, 1);
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsGoOn) {
    t->StartRoutine(t->WaitGame(1.0f));
    t->StartRoutine(t->WaitReal(1.0f));
    Time::SetTimeScale(0);
    h.StepSeconds(2.0f);
    EXPECT_FALSE(t->gameDone);
    EXPECT_TRUE(t->realDone);
    Time::SetTimeScale(1);
    // None of the game second passed at scale zero, so the wait still needs all of it.
    h.StepSeconds(1.05f);
    EXPECT_TRUE(t->gameDone);
}

TEST_F(RoutineTest, GameSecondsResumeInTheFrameTheTimeIsReached) {
    t->StartRoutine(t->WaitGame(0.5f));
    h.Step(29);  // 0.4833 s
    EXPECT_FALSE(t->gameDone);
    h.Step(1);  // 0.5 s
    EXPECT_TRUE(t->gameDone);
}

TEST_F(RoutineTest, StopByHandleAndStopWithTheObject) {
    RoutineHandle handle = t->StartRoutine(t->Counter());
    h.Step(2);
    t->StopRoutine(handle);
    // StopRoutine clears the handle it is given.
    EXPECT_FALSE(handle);
    h.Step(2);
    EXPECT_EQ(t->count, 3);

    t->StartRoutine(t->Counter());
    Destroy(&t->gameObject());
    h.Step(3);
    // Asks the engine, since t's object has been destroyed.
    EXPECT_EQ(h.engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    t->StartRoutine(t->UntilFlag());
    h.Step(5);
    EXPECT_FALSE(t->gameDone);
    t->flag = true;
    h.Step();
    EXPECT_TRUE(t->gameDone);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    LogCapture log;
    t->gameObject().SetActive(false);
    EXPECT_FALSE(t->StartRoutine(t->Counter()));
    // Calling Counter() only creates the Routine; its body, which counts before its first wait,
    // has not begun.
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, DelayedCallsRunOnceWhenDueAndCanBeCancelled) {
    t->Invoke(&Timed::Ping, 0.5f);
    t->Invoke(&Timed::Pong, 0.5f);
    EXPECT_TRUE(t->IsInvoking(&Timed::Ping));
    t->CancelInvoke(&Timed::Pong);
    EXPECT_FALSE(t->IsInvoking(&Timed::Pong));
    EXPECT_TRUE(t->IsInvoking());
    h.StepSeconds(0.45f);
    EXPECT_EQ(t->pings, 0);
    h.StepSeconds(0.1f);
    EXPECT_EQ(t->pings, 1);
    EXPECT_EQ(t->pongs, 0);
    EXPECT_FALSE(t->IsInvoking(&Timed::Ping));
    h.StepSeconds(1.0f);
    EXPECT_EQ(t->pings, 1);
}

TEST_F(RoutineTest, RepeatingCallsAndCancelAll) {
    t->InvokeRepeating(&Timed::Ping, 0.1f, 0.2f);
    h.StepSeconds(0.55f);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(t->pings, 3);
    t->CancelInvoke();
    // Without the cancel, five more calls would fall due, from 0.7 to 1.5 s.
    h.StepSeconds(1.0f);
    EXPECT_EQ(t->pings, 3);
}

TEST_F(RoutineTest, DelayedCallsUseGameTime) {
    t->Invoke(&Timed::Ping, 0.2f);
    Time::SetTimeScale(0);
    h.StepSeconds(1.0f);
    EXPECT_EQ(t->pings, 0);
    Time::SetTimeScale(1);
    h.StepSeconds(0.25f);
    EXPECT_EQ(t->pings, 1);
}

TEST_F(RoutineTest, ADelayedCallDiesWithItsComponent) {
    t->Invoke(&Timed::Ping, 0.1f);
    Destroy(t);
    // Runs well past the due time of 0.1 s.
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.engine().invokes().Count(), 0u);
}

}  // namespace
