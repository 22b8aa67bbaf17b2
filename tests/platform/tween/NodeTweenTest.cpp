/*
 * Checks tweens that move, turn and scale a scene node. Each table case supplies a function that
 * makes a one-second tween on a child node and another that inspects the node at half time; the
 * shared test body builds the parent and child, forces a linear ease and steps the clock between
 * the two. The parent's offset makes world and local coordinates differ, so a tween working in the
 * wrong space fails. A separate test covers the exact final value under an ease that overshoots.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenTestSupport.h"

using namespace engine;
using engine::test::FrameHarness;
using engine::test::StepTo;

namespace {

// A node under a parent standing at (10, 0, 0); the tween is made at time 0 and checked at 0.5 s.
struct NodeCase {
    const char* name;
    std::function<Tween(SceneNode&)> make;
    std::function<void(SceneNode&)> checkHalfway;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

class NodeTweens : public ::testing::TestWithParam<NodeCase> {};

TEST_P(NodeTweens, ReachHalfwayAtHalfTime) {
    FrameHarness h;
    GameObject* parent = h.Create("Parent");
    // Placed before the child is created, so the child starts at local (0, 0, 0) and world (10, 0,
    // 0).
    parent->transform().SetPosition({10, 0, 0});
    GameObject* child = h.Create("Child", &parent->transform());
    // With a linear ease, half the time is half the way, which keeps the expected values simple.
    Tween t = GetParam().make(child->transform()).SetEase(Ease::Linear);
    // The target is the game object, although the tween was made from its transform.
    EXPECT_EQ(t.Target(), child);
    StepTo(h, 0.5f);
    GetParam().checkHalfway(child->transform());
    StepTo(h, 1.0f);
    // A tween that reaches its end is released by default, so its handle turns inactive.
    EXPECT_FALSE(t.IsActive());
}

// The tolerance absorbs the rounding that builds up over many frame steps.
void ExpectVec(Vec3 actual, Vec3 expected) {
    EXPECT_TRUE(Vec3::ApproxEqual(actual, expected, 1e-3f)) << actual.ToString() << " vs " << expected.ToString();
}

void ExpectRotation(Quat actual, Quat expected) {
    EXPECT_TRUE(Quat::ApproxEqual(actual, expected, 1e-3f)) << actual.ToString() << " vs " << expected.ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, NodeTweens,
    ::testing::Values(NodeCase{"MoveIsInTheWorld",
                               [](SceneNode& n) {
                                   // From world (10, 0, 0) to (20, 4, 0), the middle is (15, 2,
                                   // 0). Taking off the parent's 10 gives local (5, 2, 0).
                                   return Tweens::Move(n, {20, 4, 0}, 1);
                               },
                               [](SceneNode& n) {
                                   ExpectVec(n.position(), {15, 2, 0});
                                   ExpectVec(n.localPosition(), {5, 2, 0});
                               }},
                      NodeCase{"LocalMoveIsUnderTheParent",
                               [](SceneNode& n) {
                                   return Tweens::LocalMove(n, {2, 0, -4}, 1);
                               },
                               [](SceneNode& n) {
                                   ExpectVec(n.localPosition(), {1, 0, -2});
                               }},
                      NodeCase{"MoveYLeavesTheOtherAxesFree",
                               [](SceneNode& n) {
                                   n.SetPosition({10, 0, 3});
                                   // The callback sets x to 7 on each update. If the tween wrote
                                   // whole positions it would pull x back to 10; it may touch only
                                   // y, which goes from 0 to 8 and is 4 at half time.
                                   return Tweens::MoveY(n, 8, 1).OnUpdate([&n] {
                                       n.SetPosition({7, n.position().y, 3});  // another system owns x
                                   });
                               },
                               [](SceneNode& n) {
                                   ExpectVec(n.position(), {7, 4, 3});
                               }},
                      NodeCase{"RelativeMoveAddsToTheStart",
                               [](SceneNode& n) {
                                   return Tweens::LocalMove(n, {0, 0, 6}, 1).SetRelative();
                               },
                               [](SceneNode& n) {
                                   ExpectVec(n.localPosition(), {0, 0, 3});
                               }},
                      NodeCase{"RotateTurnsTheShortWay",
                               [](SceneNode& n) {
                                   // A turn to 270 degrees ends in the same pose as one to -90,
                                   // which is nearer. Halfway is therefore -45; the long way round
                                   // would give 135.
                                   return Tweens::Rotate(n, {0, 270, 0}, 1);
                               },
                               [](SceneNode& n) { ExpectRotation(n.rotation(), Quat::Euler(0, -45, 0)); }},
                      NodeCase{"RotateBeyond360SpinsTheWholeWay",
                               [](SceneNode& n) {
                                   // 360 degrees is the same pose as the start, so the short way
                                   // would not move at all. This mode interpolates the angles
                                   // themselves and is at 180 halfway.
                                   return Tweens::LocalRotate(n, {0, 360, 0}, 1, RotateMode::FastBeyond360);
                               },
                               [](SceneNode& n) { ExpectRotation(n.localRotation(), Quat::Euler(0, 180, 0)); }},
                      NodeCase{"RelativeRotateTurnsBy",
                               [](SceneNode& n) {
                                   // A relative rotation is an amount to turn by, so a full turn
                                   // is kept here even without the special rotate mode.
                                   return Tweens::LocalRotate(n, {0, 360, 0}, 1).SetRelative();
                               },
                               [](SceneNode& n) { ExpectRotation(n.localRotation(), Quat::Euler(0, 180, 0)); }},
                      NodeCase{"RotateQuaternionSlerps",
                               [](SceneNode& n) { return Tweens::RotateQuaternion(n, Quat::Euler(0, 90, 0), 1); },
                               [](SceneNode& n) { ExpectRotation(n.rotation(), Quat::Euler(0, 45, 0)); }},
                      NodeCase{"ScaleUniform", [](SceneNode& n) { return Tweens::Scale(n, 3.0f, 1); },
                               [](SceneNode& n) {
                                   ExpectVec(n.localScale(), {2, 2, 2});
                               }},
                      NodeCase{"ScaleByAxis", [](SceneNode& n) { return Tweens::Scale(n, Vec3(1, 3, 5), 1); },
                               [](SceneNode& n) {
                                   // Each axis runs from its own start of 1: towards 1, 3 and 5
                                   // the halfway values are 1, 2 and 3.
                                   ExpectVec(n.localScale(), {1, 2, 3});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodeTween, EndsExactlyOnTheEndValue) {
    FrameHarness h;
    GameObject* go = h.Create();
    // OutBack goes past its end and comes back, and 0.3 s need not fall on a frame boundary. The
    // last write must still be the end value itself, hence the exact comparison below.
    Tweens::Move(go->transform(), {1.25f, -3, 7}, 0.3f).SetEase(Ease::OutBack);
    StepTo(h, 1.0f);
    EXPECT_EQ(go->transform().position(), Vec3(1.25f, -3, 7));
}

}  // namespace
