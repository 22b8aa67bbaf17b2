#include "RagdollScene.h"

namespace engine::test {
namespace {

int Sleeping(const RagdollHandle& ragdoll) {
    int count = 0;
    for (Rigidbody* body : ragdoll.rigidbodies()) count += body->IsSleeping() ? 1 : 0;
    return count;
}

struct FallCase {
    const char* pose;
    float musclePower;
    float push;  // N·s along +z, spread over 0.05 s, as the game's hits give (a few times weaker)
};

class Fall : public ::testing::TestWithParam<FallCase> {};

TEST_P(Fall, TheBodyFallsAndComesToRestOnTheGroundWithinFiveSeconds) {
    RagdollScene s;
    RagdollCharacter c = s.Character("Character", Vec3::zero(), GetParam().pose);
    s.Steps(10);
    const float standingHead = c.ragdoll->GetBone(BoneId::Head)->position().y;
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(GetParam().musclePower);
    c.ragdoll->AddImpulseToAllBones({0, 0, GetParam().push}, 0.05f);
    s.Seconds(5);
    EXPECT_EQ(c.ragdoll->state(), RagdollState::Falling);
    EXPECT_EQ(Sleeping(*c.ragdoll), static_cast<int>(c.ragdoll->bones().size()));
    EXPECT_LT(FastestBone(*c.ragdoll), 0.01f);
    EXPECT_LT(c.ragdoll->GetBone(BoneId::Head)->position().y, std::min(0.5f, standingHead - 0.3f));
    for (BoneHandle* bone : c.ragdoll->bones()) {
        EXPECT_GT(bone->position().y, -0.02f) << EnumName(bone->boneId()) << " sank into the ground";
        EXPECT_FALSE(bone->rigidbody()->isKinematic());
    }
}

// The game leaves a falling body at 0 (knocked on), 0.01 (punched) or 0.4 (dragged); 1 is the
// default. A limp body falls from any pose by itself; one with its muscles on may stand balanced
// on its feet as a real body would, so those get a push, as every hit in the game gives. (At
// power 1 a body whose animation keeps moving, like Bicycle's pedalling, keeps moving with it on
// the ground: its muscles follow the animation.)
INSTANTIATE_TEST_SUITE_P(PosesAndMuscles, Fall,
                         ::testing::Values(FallCase{"StandIdle", 0, 0}, FallCase{"Waving", 0, 0},
                                           FallCase{"Kneeling", 0, 0}, FallCase{"StandIdle", 1, 10},
                                           FallCase{"StandIdle", 0.4f, 10}, FallCase{"Bicycle", 0.01f, 10},
                                           FallCase{"Waving", 0.4f, 10}, FallCase{"Taunt", 0.4f, 10},
                                           FallCase{"GroundSit", 1, 10}),
                         [](const auto& info) {
                             return std::string(info.param.pose) + "At" +
                                    std::to_string(static_cast<int>(info.param.musclePower * 100)) +
                                    (info.param.push > 0 ? "Pushed" : "");
                         });

// These states hold an upper arm straight out in front, a quarter turn from its rest: exactly
// where the shoulder joint's middle angle meets its extreme, where the constraint has no axes to
// solve along. Released there, the body once came out of the next step as NaN.
class FallFromTheJointsTurningPoint : public ::testing::TestWithParam<const char*> {};

TEST_P(FallFromTheJointsTurningPoint, TheBodyFallsWithEveryBoneFinite) {
    RagdollScene s;
    RagdollCharacter c = s.Character("Character", Vec3::zero(), GetParam());
    s.Steps(10);
    LogCapture capture;
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(0.4f);
    s.Seconds(1);
    for (BoneHandle* bone : c.ragdoll->bones()) {
        const Vec3 p = bone->rigidbody()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << EnumName(bone->boneId());
        EXPECT_GT(p.y, -0.02f) << EnumName(bone->boneId());
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(ArmsOut, FallFromTheJointsTurningPoint,
                         ::testing::Values("Insult", "Squat1", "Driving", "Leashed1"));

TEST(Falling, BonesFallWithTheVelocityTheAnimationGaveThem) {
    RagdollScene s;
    Physics::SetGravity(Vec3::zero());
    RagdollCharacter c = s.Character("Character", Vec3::zero(), "Waving");
    s.Steps(20);
    BoneHandle* hand = c.ragdoll->GetBone(BoneId::RightHand);
    const Vec3 before = hand->rigidbody()->worldCenterOfMass();
    s.Steps(1);
    const Vec3 animated = (hand->rigidbody()->worldCenterOfMass() - before) / RagdollScene::kStep;
    ASSERT_GT(animated.Magnitude(), 0.03f) << "the wave moves the hand";
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(0);
    EXPECT_TRUE(Near(hand->rigidbody()->velocity(), animated, 0.2f * animated.Magnitude()));
}

TEST(Falling, TheBodyShowsThePhysicalBones) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    c.ragdoll->SetFalling();
    c.ragdoll->AddImpulseToAllBones({40, 20, 0}, 0.05f);
    s.Seconds(0.5f);
    for (BoneHandle* bone : c.ragdoll->bones()) {
        EXPECT_TRUE(Near(bone->sourceBone()->position(), bone->position(), 0.03f)) << EnumName(bone->boneId());
        EXPECT_LE(Quat::Angle(bone->sourceBone()->rotation(), bone->rotation()), 1.0f) << EnumName(bone->boneId());
    }
    // The animator's pose is back on the source bones before it runs again, so it never builds on ours.
    c.animator->SetEnabled(false);
    s.Steps(1);
    EXPECT_TRUE(
        Near(c.ragdoll->GetSourceBone(BoneId::Hips)->position(), c.ragdoll->GetBone(BoneId::Hips)->position(), 1e-3f));
}

TEST(Falling, BlendZeroShowsTheAnimatedTurnsOnThePhysicalHips) {
    RagdollScene s;
    RagdollCharacter c = s.Character("Character", Vec3::zero(), "Waving");
    s.Steps(10);
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(0);
    c.ragdoll->SetBlend(0);
    s.Seconds(1);
    SceneNode* hips = c.ragdoll->GetSourceBone(BoneId::Hips);
    EXPECT_TRUE(Near(hips->position(), c.ragdoll->GetBone(BoneId::Hips)->position(), 1e-3f));
    // With the animation mixed in fully, a limb's turn against its parent is the animated one.
    SceneNode* arm = c.ragdoll->GetSourceBone(BoneId::RightLowerArm);
    SceneNode* upper = c.ragdoll->GetSourceBone(BoneId::RightUpperArm);
    c.ragdoll->SetEnabled(false);  // shows the animation alone from the next frame
    const Quat shownTurn = upper->rotation().Inverse() * arm->rotation();
    s.Steps(1);
    const Quat animatedTurn = upper->rotation().Inverse() * arm->rotation();
    EXPECT_LE(Quat::Angle(shownTurn, animatedTurn), 1.0f);
    EXPECT_FLOAT_EQ(c.ragdoll->blend(), 0.0f);
}

TEST(Falling, SetStandingPutsTheBonesBackOnThePose) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    c.ragdoll->SetFalling();
    s.Seconds(2);
    ASSERT_LT(c.ragdoll->GetBone(BoneId::Head)->position().y, 1.0f);
    c.ragdoll->SetStanding();
    s.Steps(3);
    EXPECT_TRUE(c.ragdoll->isStanding());
    for (BoneHandle* bone : c.ragdoll->bones()) {
        EXPECT_TRUE(bone->rigidbody()->isKinematic());
        EXPECT_TRUE(Near(bone->rigidbody()->position(), bone->sourceBone()->position(), 0.01f))
            << EnumName(bone->boneId());
    }
}

TEST(Falling, TheAnchorSpringHoldsTheHipsUp) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    const Vec3 standing = c.ragdoll->GetBone(BoneId::Hips)->position();
    c.ragdoll->SetFalling();
    c.ragdoll->SetAnchorSpring(400);
    s.Seconds(2);
    EXPECT_TRUE(Near(c.ragdoll->GetBone(BoneId::Hips)->position(), standing, 0.05f));
    c.ragdoll->SetAnchorSpring(0);
    s.Seconds(2);
    EXPECT_LT(c.ragdoll->GetBone(BoneId::Hips)->position().y, 0.5f);
}

TEST(Falling, SettlesOnAnotherCharacterWithoutPassingThroughIt) {
    RagdollScene s;
    RagdollCharacter lying = s.Character("Lying", Vec3::zero(), "Laying");
    RagdollCharacter falling = s.Character("Falling", {0, 0.6f, 0});
    s.Steps(5);
    lying.ragdoll->SetFalling();
    falling.ragdoll->SetFalling();
    s.Seconds(4);
    EXPECT_GT(falling.ragdoll->GetBone(BoneId::Hips)->position().y, lying.ragdoll->GetBone(BoneId::Hips)->position().y);
}

}  // namespace
}  // namespace engine::test
