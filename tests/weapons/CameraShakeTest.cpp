/*
 * Steps a simulated scene frame by frame to check how a shaken camera moves and that it comes back
 * to rest. The fixture hangs a camera under a rig, and the tests start shakes either by raising
 * the hub's ShakeCamera event or by calling the component directly. Results are read from the
 * camera's local position and from the number of shakes still running. The event hub is static and
 * outlives a single test, so the fixture resets the game both before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/EventManager.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"
#include "weapons/CameraShake.h"

using engine::Vec3;

namespace {

constexpr float kFrame = engine::test::FrameHarness::kFrame;
const Vec3 kRest{0.5f, 1.6f, -4};

// A camera under a rig, shaken through the hub as the weapons do.
class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        game::test::ResetGame();
        engine::GameObject* rig = h.Create("Rig");
        // The rig stands away from the origin so that a shake written to the world position
        // instead of the local one would miss kRest.
        rig->transform().SetPosition({10, 0, 3});
        camera = h.Create("Camera", &rig->transform());
        // Must come before AddComponent: the component takes its rest position when it is enabled,
        // so a later move would not count as rest.
        camera->transform().SetLocalPosition(kRest);
        shake = camera->AddComponent<CameraShake>();
    }
    ~CameraShakeTest() override { game::test::ResetGame(); }

    Vec3 At() const { return camera->transform().localPosition(); }
    static void Raise() { EventManager::CameraEvents::ShakeCamera.Raise(); }
    // Compares with plain equality, because a tolerance would let a tiny leftover offset pass
    // after each shake.
    void ExpectExactlyAt(Vec3 p) const {
        EXPECT_EQ(At().x, p.x);
        EXPECT_EQ(At().y, p.y);
        EXPECT_EQ(At().z, p.z);
    }
    // Steps until every shake is over; false after `seconds`.
    bool StepUntilStill(float seconds = 2) {
        return h.StepUntil([this] { return shake->runningShakes() == 0; }, seconds);
    }

    engine::test::FrameHarness h;
    engine::GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AShakeFromTheHubEndsExactlyAtRest) {
    Raise();
    EXPECT_EQ(shake->runningShakes(), 1);
    // No frame has been stepped yet, so the first offset has to be applied inside Raise itself.
    EXPECT_NE(At().x, kRest.x);
    ASSERT_TRUE(StepUntilStill());
    ExpectExactlyAt(kRest);
}

TEST_F(CameraShakeTest, ItLastsItsDurationInGameTime) {
    Raise();
    // Stops two frames short of the end, then steps three, landing one frame past it. The margin
    // keeps float rounding in the summed frame times from deciding the result.
    h.StepSeconds(shake->duration - 2 * kFrame);
    EXPECT_EQ(shake->runningShakes(), 1);
    h.Step(3);
    EXPECT_EQ(shake->runningShakes(), 0);
    ExpectExactlyAt(kRest);
}

TEST_F(CameraShakeTest, TheFirstFrameJittersXAndYByTheFullMagnitude) {
    // Draws two numbers ahead and then rewinds the generator, so the shake draws the same pair, x
    // first and y second. With a = 0.5, x becomes 0.5 + 0.5 × 0.4 = 0.7.
    const engine::Random::State state = engine::Random::GetState();
    const float a = engine::Random::Range(-1.0f, 1.0f);
    const float b = engine::Random::Range(-1.0f, 1.0f);
    engine::Random::SetState(state);

    shake->TriggerShake(0.25f, 0.4f, 0.5f);

    EXPECT_FLOAT_EQ(At().x, kRest.x + a * 0.4f);
    EXPECT_FLOAT_EQ(At().y, kRest.y + b * 0.4f);
    EXPECT_EQ(At().z, kRest.z);
}

TEST_F(CameraShakeTest, TheJitterDiesDownAndNeverLeavesTheXYPlane) {
    // The amplitude of frame i: m(i+1) = m(i) × (1 − clamp(t(i) / d × r)), t(i) = i frames.
    const float d = 0.5f, r = 0.9f;
    float m = 0.3f;
    float t = 0;
    h.Step();  // so that this frame's duration, which the shake counts, is one frame
    shake->TriggerShake(d, m, r);
    int frames = 0;
    while (shake->runningShakes() > 0) {
        const Vec3 offset = At() - kRest;
        EXPECT_LE(std::fabs(offset.x), m + 1e-6f) << "frame " << frames;
        EXPECT_LE(std::fabs(offset.y), m + 1e-6f) << "frame " << frames;
        EXPECT_EQ(At().z, kRest.z) << "frame " << frames;
        // Uses t before it advances, so the first pass leaves m at 0.3. At t = 0.25 the factor is
        // 1 − 0.25 / 0.5 × 0.9 = 0.55.
        m -= m * engine::Mathf::Clamp01(t / d * r);
        t += kFrame;
        h.Step();
        // Stops the loop if a shake never ends.
        ASSERT_LT(++frames, 60);
    }
    EXPECT_LT(m, 0.3f * 0.2f) << "by the end the amplitude is a small part of where it began";
    ExpectExactlyAt(kRest);
}

TEST_F(CameraShakeTest, AShakeOfNoDurationOnlyPutsTheCameraAtRest) {
    // Starts away from rest so that the return is visible; with zero duration not even one jitter
    // of magnitude 1 may remain.
    camera->transform().SetLocalPosition({9, 9, 9});
    shake->TriggerShake(0, 1, 0.5f);
    ExpectExactlyAt(kRest);
    EXPECT_EQ(shake->runningShakes(), 0);
}

TEST_F(CameraShakeTest, OverlappingShakesAllEndAtRest) {
    shake->ExampleUsage();
    EXPECT_EQ(shake->runningShakes(), 3);
    h.StepSeconds(0.27f);
    EXPECT_EQ(shake->runningShakes(), 2);  // the first has put the camera back; the others go on
    Raise();
    EXPECT_EQ(shake->runningShakes(), 3);
    ASSERT_TRUE(StepUntilStill());
    ExpectExactlyAt(kRest);
}

// The rest belongs to the enable, not to the start of a shake, so {0, 5, 0} is dropped.
TEST_F(CameraShakeTest, MovingTheCameraWhileEnabledIsUndoneByTheNextShake) {
    camera->transform().SetLocalPosition({0, 5, 0});
    Raise();
    ASSERT_TRUE(StepUntilStill());
    ExpectExactlyAt(kRest);
}

TEST_F(CameraShakeTest, TheRestIsTakenAgainAtEveryEnable) {
    shake->SetEnabled(false);
    camera->transform().SetLocalPosition({0, 5, 0});
    shake->SetEnabled(true);
    Raise();
    ASSERT_TRUE(StepUntilStill());
    ExpectExactlyAt({0, 5, 0});
}

TEST_F(CameraShakeTest, ADisabledShakeIgnoresTheHubAndReEnablingListensOnce) {
    shake->SetEnabled(false);
    EXPECT_EQ(EventManager::CameraEvents::ShakeCamera.ListenerCount(), 0u);
    Raise();
    EXPECT_EQ(shake->runningShakes(), 0);
    ExpectExactlyAt(kRest);
    shake->SetEnabled(true);
    // A second subscription here would start two shakes for each raise.
    EXPECT_EQ(EventManager::CameraEvents::ShakeCamera.ListenerCount(), 1u);
}

TEST_F(CameraShakeTest, SwitchingTheCameraOffMidShakeLeavesItAtRest) {
    Raise();
    h.Step(3);
    // The position is checked without a step, so switching off has to restore it at once.
    // Otherwise the next activation would take a jittered position as the new rest.
    camera->SetActive(false);
    ExpectExactlyAt(kRest);
    EXPECT_EQ(shake->runningShakes(), 0);
    camera->SetActive(true);
    EXPECT_EQ(shake->originalPosition.x, kRest.x);
    EXPECT_EQ(shake->originalPosition.y, kRest.y);
}

TEST_F(CameraShakeTest, ACameraDestroyedMidShakeIsNeverTouchedAgain) {
    Raise();
    h.Step(2);
    engine::Destroy(camera);
    // Gives the destruction a frame to finish; camera and shake must not be used after this.
    h.Step();
    EXPECT_EQ(EventManager::CameraEvents::ShakeCamera.ListenerCount(), 0u);
    Raise();
    h.StepSeconds(0.5f);
    // Reaching this point without a crash is the result, as there is no camera left to inspect.
    SUCCEED();
}

}  // namespace
