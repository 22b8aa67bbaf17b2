/*
 * Checks pushes on a ragdoll by the momentum its whole body gains. The fixture floats a falling
 * character without gravity and records its momentum; a test then pushes it, runs a known number
 * of 0.02 s steps and compares the gain with the impulse it asked for. Summing over the body means
 * a push on one bone can be measured without knowing how the joints pass it on. The last two tests
 * use a standing character instead, where pushes must not move the bones and malformed ones must
 * be logged and dropped.
 */
#include "RagdollScene.h"

namespace engine::test {
namespace {

// A falling character floating without gravity, so the only outside push on it is ours; joints
// and muscles are forces between its own bones and leave its momentum alone.
class Pushes : public ::testing::Test {
protected:
    void SetUp() override {
        c = s.Character("Character", {0, 3, 0});
        s.Steps(5);
        Physics::SetGravity(Vec3::zero());
        // Bones start falling with the velocity their animation gave them, so the body may already
        // carry momentum here. The baseline is read after this change and one more step, which
        // keeps that motion out of Gained().
        c.ragdoll->SetFalling();
        s.Steps(1);
        start = Momentum(*c.ragdoll);
    }
    Vec3 Gained() const { return Momentum(*c.ragdoll) - start; }

    RagdollScene s;
    RagdollCharacter c;
    Vec3 start;
};

// Tolerance: 0.1 % of the impulse, for single-precision velocities of 17 bodies and the solver's
// joint impulses, which cancel between bones only to its accuracy (measured: under 0.001 %).
constexpr float kShare = 0.001f;

TEST_F(Pushes, AnImpulseSpreadOverAFiftiethOfASecondAndMoreChangesTheBodysMomentumByThatImpulse) {
    const Vec3 impulse{30, 12, -20};
    c.ragdoll->AddImpulseToAllBones(impulse, 0.05f);
    // 0.05 s over steps of 0.02 s: shares of 0.4, 0.4 and 0.2.
    s.Steps(1);
    EXPECT_TRUE(Near(Gained(), impulse * 0.4f, kShare * impulse.Magnitude()));
    s.Steps(1);
    EXPECT_TRUE(Near(Gained(), impulse * 0.8f, kShare * impulse.Magnitude()));
    s.Steps(1);
    EXPECT_TRUE(Near(Gained(), impulse, kShare * impulse.Magnitude()));
    // Another half second must add nothing: an impulse ends with its duration.
    s.Seconds(0.5f);
    EXPECT_TRUE(Near(Gained(), impulse, kShare * impulse.Magnitude()));
}

TEST_F(Pushes, TheWholeBodyGetsTheSameVelocityChange) {
    const Vec3 impulse{0, 69, 0};
    c.ragdoll->AddImpulseToAllBones(impulse, 0.05f);
    s.Steps(3);
    // Equal velocity for unequal masses means each bone takes a share of the impulse in proportion
    // to its mass. A body of 69 kg, for example, would move at 69 / 69 = 1 m/s in every bone.
    const Vec3 expected = impulse / c.ragdoll->totalMass();
    for (BoneHandle* bone : c.ragdoll->bones())
        EXPECT_TRUE(Near(bone->rigidbody()->velocity(), expected, 0.02f)) << EnumName(bone->boneId());
}

TEST_F(Pushes, AnImpulseToOneBodyIsSpreadOverItsDuration) {
    Rigidbody& arm = *c.ragdoll->GetBone(BoneId::RightLowerArm)->rigidbody();
    const Vec3 impulse{10, 0, 4};
    c.ragdoll->AddImpulse(arm, impulse, 0.4f);
    s.Steps(1);
    // 0.4 s is 20 steps, so the first step brings a twentieth: 0.5 along x and 0.2 along z. The
    // next 19 complete the impulse and ten more leave it unchanged.
    EXPECT_TRUE(Near(Gained(), impulse / 20.0f, kShare * impulse.Magnitude()));
    s.Steps(19);
    EXPECT_TRUE(Near(Gained(), impulse, kShare * impulse.Magnitude()));
    s.Steps(10);
    EXPECT_TRUE(Near(Gained(), impulse, kShare * impulse.Magnitude()));
}

TEST_F(Pushes, ADelayedImpulseWaitsForItsDelay) {
    const Vec3 impulse{0, 0, 25};
    // With a duration of 0 the impulse arrives whole instead of in shares. The delay of 0.1 s is
    // five steps, so the checks stand at 0.08 s and 0.12 s, on either side of the step where
    // rounding could decide.
    c.ragdoll->AddImpulseToAllBones(impulse, 0, 0.1f);
    s.Steps(4);
    EXPECT_TRUE(Near(Gained(), Vec3::zero(), kShare * impulse.Magnitude()));
    s.Steps(2);
    EXPECT_TRUE(Near(Gained(), impulse, kShare * impulse.Magnitude()));
}

struct ImpactCase {
    const char* name;
    ForceMode mode;
    Vec3 amount;
    float duration;
    float momentumPerAmount;  // what the body gains per unit of amount: 1, the mass, or times the duration
};

class Impacts : public Pushes, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impacts, AddUpOverTheirDurationInTheirForceMode) {
    const ImpactCase k = GetParam();
    Rigidbody& hand = *c.ragdoll->GetBone(BoneId::LeftHand)->rigidbody();
    c.ragdoll->AddImpact(hand, k.amount, k.duration, k.mode);
    // The extra 0.1 s puts the check clearly past the end of the push, whatever the rounding of
    // its last step.
    s.Seconds(k.duration + 0.1f);
    float factor = k.momentumPerAmount;
    // These two modes set motion regardless of mass, so the momentum gained depends on the hand's
    // mass. The Acceleration case gives 50 * 0.2 = 10 m/s, times that mass; the Force case gives
    // 100 * 0.1 = 10 N·s for a hand of any mass.
    if (k.mode == ForceMode::VelocityChange || k.mode == ForceMode::Acceleration) factor *= hand.mass();
    const Vec3 expected = k.amount * factor;
    EXPECT_TRUE(Near(Gained(), expected, kShare * expected.Magnitude()));
}

INSTANTIATE_TEST_SUITE_P(Modes, Impacts,
                         ::testing::Values(ImpactCase{"Impulse", ForceMode::Impulse, {5, 0, 0}, 0.4f, 1},
                                           ImpactCase{"VelocityChange", ForceMode::VelocityChange, {0, 2, 0}, 0.1f, 1},
                                           ImpactCase{"Force", ForceMode::Force, {100, 0, 0}, 0.1f, 0.1f},
                                           ImpactCase{"Acceleration", ForceMode::Acceleration, {0, 0, 50}, 0.2f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pushes, AFallImpactPushesTheHitBoneAndTheWholeBody) {
    // The fixture left the character falling. It has to stand again, or the state check below
    // would pass without the impact doing anything, and the baseline must be read anew because
    // standing changes the bones' velocities.
    c.ragdoll->SetStanding();
    s.Steps(2);
    start = Momentum(*c.ragdoll);
    BoneHandle* chest = c.ragdoll->GetBone(BoneId::Chest);
    c.ragdoll->AddFallImpact({0, 0, 3}, 60, 0.4f, 0.5f, chest);
    EXPECT_EQ(c.ragdoll->state(), RagdollState::Falling);
    s.Seconds(0.5f);
    // The direction has length 3 but counts only as a direction: the gain is 60 * 1.5 = 90 along
    // z, not 270. The 1.5 is the full strength once plus the 0.5 passed in the call.
    const Vec3 expected{0, 0, 60 * 1.5f};
    EXPECT_TRUE(Near(Gained(), expected, kShare * expected.Magnitude()));
}

TEST(StandingPushes, AreIgnoredByKinematicBones) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    // The push is far larger than those in the other tests, so a bone that took even part of it
    // would leave its animated place by more than the 1 cm allowed.
    c.ragdoll->AddImpulseToAllBones({500, 0, 0}, 0.05f);
    s.Steps(5);
    EXPECT_TRUE(c.ragdoll->isStanding());
    for (BoneHandle* bone : c.ragdoll->bones())
        EXPECT_TRUE(Near(bone->rigidbody()->position(), bone->sourceBone()->position(), 0.01f))
            << EnumName(bone->boneId());
}

TEST(BadPushes, AreRefusedWithOneLineEach) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    LogCapture capture;
    Rigidbody& hips = *c.ragdoll->GetBone(BoneId::Hips)->rigidbody();
    // Each call has a single NaN or infinite argument, in a different position from call to call,
    // so four errors show that each is checked and reported once.
    c.ragdoll->AddImpulseToAllBones({NAN, 0, 0});
    c.ragdoll->AddImpulse(hips, {0, 1, 0}, INFINITY);
    c.ragdoll->AddImpact(hips, {0, 1, 0}, 0.1f, ForceMode::Force, NAN);
    c.ragdoll->AddFallImpact({0, 0, 1}, NAN, 0.4f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    EXPECT_TRUE(c.ragdoll->isStanding()) << "a refused fall impact does not knock the character over";
}

}  // namespace
}  // namespace engine::test
