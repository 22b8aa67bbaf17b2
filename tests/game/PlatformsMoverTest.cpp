/*
 * Tests how the rig travels along a level's path: a second for each segment, plain moves and
 * jumps, waiting at a stop until its stage is clear, finishing and resetting. A test builds a
 * level from path points, sets the rig off with Go or by killing a character, steps to a time
 * counted from goFrame, and compares the position. Whether the rig moves on from a stop depends on
 * the characters in that stop's stage, so most tests post living guards there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/LevelFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// The tolerance for a rig that stands still. One in motion gets kPassing instead, since it may be
// a frame short of the point or a frame past it.
constexpr float kResting = 0.01f;
constexpr float kPassing = 0.25f;  // a frame's travel at full speed on a 6-unit segment is 0.2

class PlatformsMoverTest : public LevelTest {
protected:
    PlatformsMoverTest() : rig(MakeRig()) {}

    Vec3 At() const { return rig->transform().position(); }
    static bool Near(Vec3 a, Vec3 b, float within = kResting) { return Vec3::Distance(a, b) < within; }
    // Asks the rig to move on, and starts the clock the checks below count from.
    void Go() {
        // Noted before the event is raised, so time zero is the frame of the request itself.
        goFrame = h.framesStepped();
        EventManager::Movement::MoveToNextStage.Raise();
    }
    // Steps until `seconds` of game time have passed since the last Go.
    void StepTo(float seconds) {
        // Times count from goFrame and do not add up: StepTo(1.0f) followed by StepTo(1.5f) steps
        // half a second, and a time already past steps nothing. Rounding matters because a
        // quotient just below a whole number would lose a frame if it were cut off.
        const int frame = goFrame + static_cast<int>(std::lround(seconds / engine::test::FrameHarness::kFrame));
        if (frame > h.framesStepped()) h.Step(frame - h.framesStepped());
    }
    // Every stop waits for a character of its own that is still standing.
    void HoldStops(Level& level) {
        // A stop whose stage is already clear is passed without waiting, so a test that wants the
        // rig to halt there needs somebody alive in it.
        for (auto& point : level.path)
            if (auto* action = point->gameObject().GetComponent<PathAction>();
                action && action->action == PathActions::Stop)
                action->stage = StageOf({MakeCharacter("Guard")});
    }
    // The guards stay alive in these tests, so the rig is set off by a raised event and not by a
    // cleared stage.
    Level* HeldLevel(const std::vector<PathPoint>& points) {
        Level* level = MakeLevel(points);
        HoldStops(*level);
        return level;
    }

    PlatformsMover* rig;
    int goFrame = 0;
};

TEST_F(PlatformsMoverTest, NothingMovesTheRigUntilTheFirstStageIsClear) {
    HeldLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 6}}, {{0, 0, 12}, PathActions::Stop}});
    // Long enough for both segments at a second each, so a rig that set off by itself would be
    // seen away from the start.
    h.StepSeconds(3);
    EXPECT_TRUE(Near(At(), {0, 0, 0}));
    EXPECT_FALSE(rig->IsMoving());
}

TEST_F(PlatformsMoverTest, PlainWaypointsTakeOneSecondEachWithoutPausing) {
    HeldLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 6}}, {{6, 0, 6}}, {{6, 0, 12}, PathActions::Stop}});
    Go();
    EXPECT_TRUE(rig->IsMoving());
    // currPoint is the index of the point being travelled to. It changes within the raise, before
    // a frame is stepped.
    EXPECT_EQ(rig->currPoint, 1);
    StepTo(0.5f);
    // The wide limits ask that the rig be under way between the points, without fixing how it
    // speeds up and slows down.
    EXPECT_GT(At().z, 1.0f);
    EXPECT_LT(At().z, 5.9f);
    StepTo(1.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 6}, kPassing));
    EXPECT_EQ(rig->currPoint, 2) << "the next segment starts the frame the last one ends";
    StepTo(1.5f);
    EXPECT_GT(At().x, 1.0f);
    EXPECT_LT(At().x, 5.9f);
    StepTo(2.0f);
    EXPECT_TRUE(Near(At(), {6, 0, 6}, kPassing));
    StepTo(3.0f);
    EXPECT_TRUE(Near(At(), {6, 0, 12}));
    EXPECT_FALSE(rig->IsMoving()) << "idle at the stop";
    EXPECT_EQ(rig->currPoint, 3);
    StepTo(4.0f);
    EXPECT_TRUE(Near(At(), {6, 0, 12}));
    EXPECT_TRUE(Vec3::ApproxEqual(rig->transform().forward(), Vec3::forward(), 1e-3f)) << "faces its last target";
}

TEST_F(PlatformsMoverTest, AJumpArcsToTheNextPointAndTheFirstStepIsAlwaysAPlainMove) {
    // The start point carries a Jump: it is still left by a plain move.
    HeldLevel(
        {{{0, 0, 0}, PathActions::Jump}, {{0, 0, 4}, PathActions::Jump}, {{0, 0, 8}}, {{0, 0, 12}, PathActions::Stop}});
    Go();
    float highest = 0;
    // Stops a frame short of 60, the end of the first second, so that no height from the jump on
    // the second segment gets into this maximum.
    while (h.framesStepped() - goFrame < 59) {
        h.Step();
        highest = std::max(highest, At().y);
    }
    EXPECT_LT(highest, 1e-4f) << "no arc on the first segment";
    EXPECT_TRUE(Near(At(), {0, 0, 4}, kPassing));
    while (h.framesStepped() - goFrame < 119) {
        h.Step();
        highest = std::max(highest, At().y);
    }
    // The height is sampled once a frame and the top of the arc may fall between two samples,
    // hence the lower limit of 0.95.
    EXPECT_GT(highest, 0.95f) << "jump power 1";
    EXPECT_LE(highest, 1.0f + 1e-3f);
    EXPECT_TRUE(Near(At(), {0, 0, 8}, kPassing)) << "landed";
    StepTo(3.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 12}));
}

TEST_F(PlatformsMoverTest, AStopWhoseStageIsAlreadyClearIsPassedWithoutWaiting) {
    CharacterStates* here = MakeCharacter("Here");
    CharacterStates* ahead = MakeCharacter("Ahead");
    CharacterStates* last = MakeCharacter("Last");
    Level* level = MakeLevel({{{0, 0, 0}, PathActions::Stop},
                              {{0, 0, 5}, PathActions::Stop},
                              {{0, 0, 10}},
                              {{0, 0, 15}, PathActions::Stop},
                              {{0, 0, 20}, PathActions::Finish}},
                             [&](Level& l) {
                                 l.stages = {StageOf({here}), StageOf({ahead}), StageOf({last})};
                             });
    level->Set();
    // The state is written directly, so no death is announced and the level stays at its first
    // stage. The rig has to find the stage clear when it arrives.
    ahead->currentState = CharacterState::Dead;  // killed from afar; its death was heard while stage 0 stood
    RaiseCounter moves(EventManager::Movement::MoveToNextStage);
    // The kill sets the rig off here instead of Go, so the clock is started by hand.
    goFrame = h.framesStepped();
    Kill(here);
    EXPECT_EQ(moves.count, 1);
    StepTo(1.0f);
    EXPECT_EQ(moves.count, 2) << "the mover itself asks to move on from the cleared stop";
    EXPECT_TRUE(Near(At(), {0, 0, 5}, kPassing));
    EXPECT_TRUE(rig->IsMoving());
    // Three segments at a second each, with no time lost at the cleared stop, end at z = 15.
    StepTo(3.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 15}));
    EXPECT_FALSE(rig->IsMoving()) << "waits for the last stage";
}

TEST_F(PlatformsMoverTest, AStageClearWhileTravellingIsNeitherQueuedNorInterrupting) {
    HeldLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 6}, PathActions::Stop}, {{0, 0, 12}, PathActions::Stop}});
    Go();
    StepTo(0.5f);
    LogCapture log;
    EventManager::Movement::MoveToNextStage.Raise();
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{"Already Moving"});
    StepTo(1.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 6}));
    // A stored request would have taken the rig on to z = 12 by now: it reached the stop at 1 s
    // and the next segment takes one more.
    StepTo(3.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 6})) << "the request was dropped, not kept for later";
}

TEST_F(PlatformsMoverTest, TheFinishSendsItsEventsAndCompletesTheLevelHalfASecondAfterArrival) {
    // Six levels played makes this the seventh, which is the number in the events below.
    UserPrefs::SetLevelsPlayed(6);
    MakeLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 5}}, {{0, 0, 10}, PathActions::Finish}});
    h.Step();  // the level's first frame sends its start events
    RaiseCounter complete(EventManager::OnLevelComplete);
    Go();
    StepTo(2.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 10}));
    // Two segments take 2 s and the completion follows 0.5 s later. At 2.45 s just the two start
    // events have been sent.
    StepTo(2.45f);
    EXPECT_EQ(complete.count, 0);
    EXPECT_EQ(Sent().size(), 2u);
    StepTo(2.5f);
    EXPECT_EQ(complete.count, 1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "design Gameplay:Level:7:Start", "progression Start:Levels:Episode1:Level7",
                          "design Gameplay:Level:7:Complete", "progression Complete:Levels:Episode1:Level7"}));
    EXPECT_TRUE(Near(At(), {0, 0, 10}));

    LogCapture log;
    // After the finish the rig still counts as moving, so a new request is refused with a warning.
    // ResetPath clears that state and puts the rig back on the first point.
    Go();
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{"Already Moving"}) << "finished stays set";
    rig->ResetPath();
    EXPECT_FALSE(rig->IsMoving());
    EXPECT_TRUE(Near(At(), {0, 0, 0}));
    EXPECT_EQ(rig->currPoint, 0);
}

TEST_F(PlatformsMoverTest, ResetPathStopsTravelWhereverItIs) {
    HeldLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 6}}, {{0, 0, 12}, PathActions::Stop}});
    Go();
    StepTo(0.5f);
    // A second level replaces the path in mid-travel. Its start at x = 3 tells the new position
    // apart from the old path, which runs along x = 0.
    HeldLevel({{{3, 0, 0}, PathActions::Stop}, {{3, 0, 6}, PathActions::Stop}});
    EXPECT_FALSE(rig->IsMoving());
    // The old path would have been finished after 2 s, so a tween left over from it would have
    // moved the rig by now.
    StepTo(2.5f);
    EXPECT_TRUE(Near(At(), {3, 0, 0})) << "the old travel's tweens are gone";
}

struct DeadEndCase {
    const char* name;
    std::vector<PathPoint> path;
    Vec3 staysAt;
    const char* warning;
};

// The mover fixture is already a gtest Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class PlatformsMoverDeadEndTest : public PlatformsMoverTest, public ::testing::WithParamInterface<DeadEndCase> {};

TEST_P(PlatformsMoverDeadEndTest, AShortOrOpenEndedPathWarnsOnceAndTheRigStaysAtTheLastPointReached) {
    // Capturing starts before the level is built, so the warning is counted whether it comes while
    // the path is set or when the rig reaches its end.
    LogCapture log;
    HeldLevel(GetParam().path);
    Go();
    // The longest of these paths takes 2 s. The time left over would show a warning that repeats
    // or a rig that moves on.
    StepTo(4);
    EXPECT_TRUE(Near(At(), GetParam().staysAt));
    EXPECT_FALSE(rig->IsMoving());
    EXPECT_EQ(log.Count(LogLevel::Warning, GetParam().warning), 1) << GetParam().warning;
}

// The lambda names each case after its name field. gtest needs these names to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Paths, PlatformsMoverDeadEndTest,
    ::testing::Values(
        DeadEndCase{"OnePoint",
                    {{{1, 0, 1}, PathActions::Stop}},
                    {1, 0, 1},
                    "PlatformsMover: the path has fewer than two points; the rig stays at its first point"},
        DeadEndCase{"EndsOnAWaypoint",
                    {{{0, 0, 0}, PathActions::Stop}, {{0, 0, 4}}},
                    {0, 0, 4},
                    "PlatformsMover: the path ends at point 1 without a Stop or Finish; the rig stays there"},
        DeadEndCase{"EndsOnAJump",
                    {{{0, 0, 0}, PathActions::Stop}, {{0, 0, 4}}, {{0, 0, 8}, PathActions::Jump}},
                    {0, 0, 8},
                    "PlatformsMover: the path ends at point 2 without a Stop or Finish; the rig stays there"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformsMoverTest, InAnInstantiatedLevelAStageClearedFromAfarLetsTheRigPassItsStop) {
    CharacterStates* first = MakeCharacter("First");
    CharacterStates* second = MakeCharacter("Second");
    CharacterStates* third = MakeCharacter("Third");
    Level* level = MakeLevel({{{0, 0, 0}, PathActions::Stop},
                              {{0, 0, 5}, PathActions::Stop},
                              {{0, 0, 10}, PathActions::Stop},
                              {{0, 0, 15}, PathActions::Finish}},
                             [&](Level& l) {
                                 l.isInstantiatedLevel = true;
                                 l.stages = {StageOf({first}), StageOf({second}), StageOf({third})};
                             });
    goFrame = h.framesStepped();
    Kill(first);
    StepTo(0.5f);
    // The level advances its stage number at once, but the rig is busy and drops the request. It
    // has to look at the stage again on arrival, or it would wait at this stop for a kill that has
    // already happened.
    Kill(second);  // while the rig is on its way to the second stage's stop
    EXPECT_EQ(level->currentStageNum, 2);
    // Just after the arrival at 1 s, so a rig still moving has left the stop again.
    StepTo(1.1f);
    EXPECT_TRUE(rig->IsMoving()) << "moved on past the cleared stop";
    StepTo(2.0f);
    EXPECT_TRUE(Near(At(), {0, 0, 10}));
    EXPECT_FALSE(rig->IsMoving()) << "and waits for the third stage at its own stop";
    // The clock starts again for the last segment. 1.6 s covers the second of travel and the half
    // second before completion.
    goFrame = h.framesStepped();
    Kill(third);
    StepTo(1.6f);
    EXPECT_EQ(level->currentStageNum, 3);
    EXPECT_TRUE(Near(At(), {0, 0, 15}));
}

TEST_F(PlatformsMoverTest, DisablingTheMoverStopsItListening) {
    HeldLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 6}, PathActions::Stop}});
    rig->SetEnabled(false);
    Go();
    EXPECT_FALSE(rig->IsMoving());
    rig->SetEnabled(true);
    Go();
    EXPECT_TRUE(rig->IsMoving());
    // One listener shows that enabling again did not register the mover twice. With two, a single
    // raise would start the travel and then warn that the rig is already moving.
    EXPECT_EQ(EventManager::Movement::MoveToNextStage.ListenerCount(), 1u);
}

}  // namespace
