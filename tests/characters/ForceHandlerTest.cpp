/*
 * Checks how a push event becomes motion. The first part feeds the impulse formula with fixed
 * cases, and the second raises events on the hub and measures a ragdoll's momentum with gravity
 * off. The lift is random, so tests that need its value seed the generator, draw the lift
 * themselves and seed it again before raising the event. Haptic pulses are used to count how many
 * handlers answered, and null bones and null hitters are covered at the end.
 */
#include <gtest/gtest.h>

#include "support/CharacterFixture.h"

using engine::BoneId;
using engine::HapticPulse;
using engine::Vec3;

namespace {

// The expected value is scale times the unit vector from hitter to bone, plus scale times lift
// upwards. For "Diagonal", (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). Times 5 that is (3,
// 0, 4), and the lift adds 0.6 x 5 = 3, giving (3, 3, 4).
struct ImpulseCase {
    const char* name;
    Vec3 bone;
    Vec3 hitter;
    float scale;
    // A fraction of scale, not an impulse of its own: 0.5 at scale 10 lifts by 5.
    float lift;
    Vec3 expected;
};

class ForceHandlerImpulseTest : public ::testing::TestWithParam<ImpulseCase> {};

TEST_P(ForceHandlerImpulseTest, PushesAwayFromTheHitterAndLifts) {
    const ImpulseCase& c = GetParam();
    const Vec3 impulse = ForceHandler::ImpulseFor(c.bone, c.hitter, c.scale, c.lift);
    EXPECT_TRUE(Vec3::ApproxEqual(impulse, c.expected)) << impulse.ToString();
}

// Two points at the same place have no direction, so only the lift is left. The last case is
// 0.000005 m apart, under the 0.00001 m limit, and must behave the same way instead of blowing up
// a tiny difference into a full push.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForceHandlerImpulseTest,
    ::testing::Values(
        ImpulseCase{"AlongX", {1, 0, 0}, {0, 0, 0}, 10, 0.5f, {10, 5, 0}},
        ImpulseCase{"AlongXFullLift", {3, 1, 0}, {2, 1, 0}, 10, 1, {10, 10, 0}},
        ImpulseCase{"FromAboveCancelsLift", {0, 0, 0}, {0, 1, 0}, 15, 1, {0, 0, 0}},
        ImpulseCase{"Diagonal", {3, 0, 4}, {0, 0, 0}, 5, 0.6f, {3, 3, 4}},
        ImpulseCase{"SamePlaceGoesStraightUp", {1, 2, 3}, {1, 2, 3}, 10, 0.7f, {0, 7, 0}},
        ImpulseCase{
            "CloserThanAHundredthOfAMillimetreIsTheSamePlace", {0.000005f, 0, 0}, {0, 0, 0}, 10, 0.5f, {0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class ForceHandlerTest : public CharacterTest {
protected:
    ForceHandlerTest() {
        // This 10 is the force amount behind the {10, 10 * r, 0} impulse expected of a plain
        // punch.
        MakeScene(10);
        engine::Physics::SetGravity(Vec3::zero());  // so the body's momentum is what the pushes gave it
    }
    // Gravity is global to the physics system, so the usual value is restored for later tests.
    ~ForceHandlerTest() override { engine::Physics::SetGravity({0, -9.81f, 0}); }

    // The fist 1 m from the character's chest along -x, so the chest is 1 m from it along +x.
    engine::SceneNode* FistBeside(const TestCharacter& c) {
        engine::GameObject* fist = h.Create("Fist");
        fist->transform().SetPosition(c.Bone(BoneId::Chest)->position() - Vec3(1, 0, 0));
        return &fist->transform();
    }

    // The lift the next push will draw.
    static float NextLift(uint32_t seed) {
        // Seeding again after the draw rewinds the generator, so the push draws this same value.
        // That holds only while nothing else draws between this call and the event.
        engine::Random::InitState(seed);
        const float r = engine::Random::Range(ForceHandler::kLiftMin, ForceHandler::kLiftMax);
        engine::Random::InitState(seed);
        return r;
    }
};

TEST_F(ForceHandlerTest, APunchThrowsTheBodyAndTheBoneAwayFromTheFistLiftedWithinTheRandomRange) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    h.Step(3);
    engine::SceneNode* fist = FistBeside(guy);
    const float r = NextLift(11);
    ASSERT_GE(r, 0.5f);
    ASSERT_LE(r, 1.0f);
    const Vec3 impulse{10, 10 * r, 0};

    EventManager::ForceEvents::ApplyForcePunch.Raise(guy.Bone(BoneId::Chest), fist);
    EXPECT_FALSE(guy.ragdoll->isStanding());
    EXPECT_EQ(Pulses(), (std::vector<HapticPulse>{HapticPulse::Warning}));

    // The whole body takes it within 0.05 s; the chest takes it again, spread over 0.4 s.
    h.StepSeconds(0.1f);
    const Vec3 early = Momentum(*guy.ragdoll);
    // After 0.1 s the body's share of 10 is in, along with about a quarter of the chest's 10
    // spread over 0.4 s. That makes roughly 12.5, inside the bounds of 10.5 and 16.
    EXPECT_GT(early.x, impulse.x * 1.05f) << early.ToString();
    EXPECT_LT(early.x, impulse.x * 1.6f) << early.ToString();
    h.StepSeconds(0.5f);
    const Vec3 total = Momentum(*guy.ragdoll);
    // Both shares are complete by 0.6 s, so the total is twice the impulse, 20 along x.
    EXPECT_TRUE(Vec3::ApproxEqual(total, impulse * 2, 0.05f)) << total.ToString() << " for lift " << r;
}

TEST_F(ForceHandlerTest, TheAnimatorGoesOffFourSecondsAfterThePush) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    h.Step(3);
    EventManager::ForceEvents::ApplyForce.Raise(guy.Bone(BoneId::Head), FistBeside(guy));
    h.StepSeconds(3.9f);
    EXPECT_TRUE(guy.animator->enabled());
    // The two waits bracket the four seconds: still on at 3.9 s, off by 4.1 s.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(guy.animator->enabled());
}

TEST_F(ForceHandlerTest, ACustomForceTakesItsOwnAmount) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    h.Step(3);
    const float r = NextLift(5);
    EventManager::ForceEvents::ApplyCustomForce.Raise(guy.Bone(BoneId::Chest), FistBeside(guy), 15);
    h.StepSeconds(0.6f);
    // The event's 15 replaces the scene's 10, and being applied twice it gives 30 along x.
    EXPECT_TRUE(Vec3::ApproxEqual(Momentum(*guy.ragdoll), Vec3(15, 15 * r, 0) * 2, 0.05f));
}

TEST_F(ForceHandlerTest, EveryEnabledHandlerPushesOnceAndADisabledOneNot) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    ForceHandler* second = h.Create("SecondHandler")->AddComponent<ForceHandler>();
    ForceHandler* off = h.Create("OffHandler")->AddComponent<ForceHandler>();
    off->SetEnabled(false);
    h.Step(3);
    EventManager::ForceEvents::ApplyForce.Raise(guy.Bone(BoneId::Chest), FistBeside(guy));
    // The scene's own handler and the second one pulse once each, while the disabled one stays
    // silent.
    EXPECT_EQ(Pulses().size(), 2u);
    second->SetEnabled(false);
    EventManager::ForceEvents::ApplyForce.Raise(guy.Bone(BoneId::Chest), FistBeside(guy));
    // With the second handler off, only the scene's handler adds a pulse, taking the count from 2
    // to 3.
    EXPECT_EQ(Pulses().size(), 3u);
}

TEST_F(ForceHandlerTest, AMissingBoneIsIgnoredQuietly) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    h.Step(3);
    engine::LogCapture capture;
    EventManager::ForceEvents::ApplyForce.Raise(nullptr, FistBeside(guy));
    EventManager::ForceEvents::ApplyCustomForce.Raise(nullptr, FistBeside(guy), 15);
    // A null bone leaves no trace: the character stands, no pulse is sent and no warning is
    // logged.
    EXPECT_TRUE(guy.ragdoll->isStanding());
    EXPECT_TRUE(Pulses().empty());
    EXPECT_TRUE(capture.Lines(engine::LogLevel::Warning).empty());
}

TEST_F(ForceHandlerTest, AForceWithoutAHitterSaysSoAndPushesNothing) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    h.Step(3);
    engine::LogCapture capture;
    EventManager::ForceEvents::ApplyForce.Raise(guy.Bone(BoneId::Chest), nullptr);
    EXPECT_TRUE(guy.ragdoll->isStanding());
    // Unlike a null bone, a null hitter has to be reported in the log.
    EXPECT_TRUE(capture.Contains("no hitter"));
}

}  // namespace
