/*
 * Checks what game code reads from Input, frame by frame, when a scripted pointer supplies the
 * events. A test queues presses, moves and releases, steps the harness, and compares what a probe
 * component noted in each Update. The central rule is that down and up never share a frame, so an
 * event that would break it waits for the next one, along with those queued behind it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "support/FrameHarness.h"

using namespace engine;

namespace {

// Writes down what game code sees of the pointer in each Update: "D" down, "H" held, "U" up,
// "." nothing.
class PointerProbe : public Behaviour {
public:
    // One entry per Update in each of these lists, so index 0 is frame 1.
    std::vector<std::string> frames;
    std::vector<float> axisX;
    std::vector<Vec3> positions;
    std::vector<int> touches;

    void Update() override {
        std::string f;
        // The letters are added in a fixed order, so a press frame reads "DH": the button already
        // counts as held in its down frame.
        if (Input::GetMouseButtonDown(0)) f += "D";
        if (Input::GetMouseButton(0)) f += "H";
        if (Input::GetMouseButtonUp(0)) f += "U";
        frames.push_back(f.empty() ? "." : f);
        axisX.push_back(Input::GetAxis("Mouse X"));
        positions.push_back(Input::mousePosition());
        touches.push_back(Input::touchCount());
    }
};

struct InputRig {
    // Members are built in this order and it matters: Install is given no engine, so the harness
    // must have set one up before it is called.
    test::FrameHarness h;
    ScriptedPointer& pointer = ScriptedPointer::Install();
    PointerProbe* probe = h.Create("Probe")->AddComponent<PointerProbe>();
};

struct ScriptCase {
    const char* name;
    std::function<void(ScriptedPointer&)> script;  // frames are Time::frameCount() values, from 1
    std::vector<std::string> expected;             // what frames 1.. see
    // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

class PointerFrameSemantics : public testing::TestWithParam<ScriptCase> {};

TEST_P(PointerFrameSemantics, DownAndUpLastExactlyOneFrameEach) {
    const ScriptCase& c = GetParam();
    InputRig rig;
    // The whole script is queued before the first step; the frame numbers in it decide when each
    // event is due.
    c.script(rig.pointer);
    // Steps one frame per expected entry, so the two lists can be compared whole.
    rig.h.Step(static_cast<int>(c.expected.size()));
    EXPECT_EQ(rig.probe->frames, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PointerFrameSemantics,
    testing::Values(ScriptCase{"PressHoldRelease",
                               [](ScriptedPointer& p) {
                                   // Nothing in frame 1, down in 2, held in 3, up in 4. The button
                                   // no longer counts as held in its up frame.
                                   p.PressAt(2, {10, 10});
                                   p.ReleaseAt(4);
                               },
                               {".", "DH", "H", "U", "."}},
                    ScriptCase{"PressAndReleaseInOneFrame",
                               [](ScriptedPointer& p) {
                                   p.PressAt(2, {10, 10});
                                   // Due in the same frame as the press, so it is put off to frame
                                   // 3; otherwise the game would miss the press or the release.
                                   p.ReleaseAt(2);
                               },
                               {".", "DH", "U", "."}},
                    ScriptCase{"ImmediateTap",
                               [](ScriptedPointer& p) {
                                   // Queues a press and a release without frame numbers: the press
                                   // lands in the next frame and the release in the one after.
                                   p.Tap({5, 5});
                               },
                               {"DH", "U", "."}},
                    ScriptCase{"ReleaseAndPressAgainInOneFrame",
                               [](ScriptedPointer& p) {
                                   p.PressAt(1, {1, 1});
                                   p.ReleaseAt(3);
                                   // Frame 3 already has the release, so this press moves to frame
                                   // 4 and then stays held.
                                   p.PressAt(3, {2, 2});
                               },
                               {"DH", "H", "U", "DH", "H"}},
                    ScriptCase{"TwoTapsInOneFrameSpreadOverFourFrames",
                               [](ScriptedPointer& p) {
                                   p.Tap({1, 1});
                                   // Four events queued at once take four frames, in the order
                                   // they were queued.
                                   p.Tap({2, 2});
                               },
                               {"DH", "U", "DH", "U", "."}},
                    ScriptCase{"ReleaseWithoutPressIsIgnored", [](ScriptedPointer& p) { p.Release(); }, {".", "."}},
                    ScriptCase{"SecondPressWhileHeldChangesNothing",
                               [](ScriptedPointer& p) {
                                   p.PressAt(1, {1, 1});
                                   // The pointer is already down, so there is no second "D", and
                                   // the one release in frame 3 ends the press.
                                   p.PressAt(2, {3, 3});
                                   p.ReleaseAt(3);
                               },
                               {"DH", "H", "U", "."}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(InputTest, MouseXIsHorizontalPixelsTimesATenthAndALandingFingerDoesNotMove) {
    InputRig rig;
    // The jump to the landing point must not count as movement, so frame 1 reads 0.
    rig.pointer.PressAt(1, {300, 500});
    rig.pointer.MoveToAt(2, {310, 500});
    // Both moves fall in frame 2 and add up: from 300 to 330 is 30 px, times 0.1 gives 3.0.
    rig.pointer.MoveToAt(2, {330, 520});
    rig.pointer.ReleaseAt(4);
    rig.h.Step(4);
    const std::vector<float> expected{0.f, 3.0f, 0.f, 0.f};
    // Stops here on a length mismatch, since the loop below indexes both lists.
    ASSERT_EQ(rig.probe->axisX.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(rig.probe->axisX[i], expected[i]) << "frame " << i + 1;
    EXPECT_EQ(rig.probe->positions[1].x, 330);
    EXPECT_EQ(rig.probe->positions[1].y, 520);
    EXPECT_EQ(rig.probe->positions[1].z, 0);
    // Read after frame 4, which had no movement. The 20 px of vertical travel in frame 2 must not
    // linger.
    EXPECT_FLOAT_EQ(rig.h.engine().GetSystem<InputSystem>().Axis("Mouse Y"), 0.f);
}

TEST(InputTest, MovesQueuedAfterADeferredReleaseWaitWithIt) {
    InputRig rig;
    rig.pointer.Press({100, 100});
    rig.pointer.MoveTo({120, 100});
    // All four events are due in frame 1, but the press holds this release back to frame 2, and
    // the move behind it must not overtake it.
    rig.pointer.Release();
    rig.pointer.MoveTo({200, 100});
    rig.h.Step(2);
    EXPECT_EQ(rig.probe->frames, (std::vector<std::string>{"DH", "U"}));
    EXPECT_EQ(rig.probe->positions[0].x, 120) << "a move before the blocked release still lands in the down frame";
    EXPECT_EQ(rig.probe->positions[1].x, 200);
    // Measured from where frame 1 ended: (200 - 120) * 0.1 = 8.
    EXPECT_FLOAT_EQ(rig.probe->axisX[1], 8.0f);
}

TEST(InputTest, TouchCountCoversTheDownHeldAndUpFrames) {
    InputRig rig;
    rig.pointer.PressAt(1, {1, 1});
    rig.pointer.ReleaseAt(3);
    rig.h.Step(4);
    // The up frame still counts one touch although the button is no longer held; the count drops
    // to 0 in the frame after.
    EXPECT_EQ(rig.probe->touches, (std::vector<int>{1, 1, 1, 0}));
}

TEST(InputTest, OnlyButtonZeroExists) {
    InputRig rig;
    rig.pointer.Press({1, 1});
    rig.h.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The pointer is down here, so a false result shows that other button numbers are not mapped
    // to it.
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(2));
}

TEST(InputTest, UnknownAxisLogsOneErrorPerNameAndReadsZero) {
    InputRig rig;
    LogCapture capture;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // The second read of the same name returns 0 again but must not log again, or a game reading
    // it in every Update would flood the log.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("\"Horizontal\""));
}

TEST(InputTest, WithoutAnInputSystemThereIsNoPointer) {
    // A bare harness with no scripted pointer installed, so the reads below have to fall back to
    // "nothing pressed".
    test::FrameHarness h;
    h.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pointerPosition(), Vec2::zero());
    EXPECT_EQ(h.engine().FindSystem<InputSystem>(), nullptr) << "reading input must not create the system";
}

TEST(InputTest, ReplacingTheBackendStartsFromALiftedPointer) {
    InputRig rig;
    rig.pointer.Press({1, 1});
    rig.h.Step();
    ASSERT_TRUE(Input::GetMouseButton(0));
    // Takes the place of the pointer that rig.pointer refers to, so from here on the test uses
    // only next.
    ScriptedPointer& next = ScriptedPointer::Install();
    rig.h.Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "a dropped backend is not a release";
    // A fresh press on the new backend gives a down frame again, so no held state was carried
    // over.
    next.Press({2, 2});
    rig.h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
