/*
 * These tests pin down when a ragdoll's animator is on or off, and that the muscles of a falling
 * body still follow it. A delayed switch-off runs down as the scene is stepped,
 * SetFallingAnimating cancels what is pending and turns the animator on, and SetFalling leaves it
 * alone. The last test compares arm poses relative to the chest.
 */
#include "RagdollScene.h"

namespace engine::test {
namespace {

TEST(AnimatorSwitch, TheAnimatorIsOffAfterItsDelay) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->DisableAnimatorAfter(4);
    // The delay counts from the call, not from the start of the scene: 195 steps of 0.02 s are 3.9
    // s, and six more make 4.02 s.
    s.Steps(195);  // 3.9 s
    EXPECT_TRUE(c.animator->enabled());
    s.Steps(6);  // the first frame past 4 s
    EXPECT_FALSE(c.animator->enabled());
    EXPECT_EQ(c.ragdoll->GetAnimator(), c.animator);
}

TEST(AnimatorSwitch, ADelayOfZeroSwitchesItOffInThisFrame) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->DisableAnimatorAfter(0);
    s.Steps(1);
    EXPECT_FALSE(c.animator->enabled());
}

TEST(AnimatorSwitch, TheAnimatingFallKeepsTheAnimatorOn) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->DisableAnimatorAfter(1);
    c.ragdoll->FadeMusclePower(0.2f, 0.5f, 0, true);
    c.ragdoll->SetFallingAnimating();
    EXPECT_EQ(c.ragdoll->state(), RagdollState::FallingAnimating);
    // Two seconds outlast the 1 s delay, so an animator that is still on shows the request was
    // dropped, not merely late.
    s.Seconds(2);
    EXPECT_TRUE(c.animator->enabled()) << "the pending switch-offs were cancelled";

    c.animator->SetEnabled(false);
    c.ragdoll->SetFallingAnimating();
    EXPECT_TRUE(c.animator->enabled()) << "a switched-off animator is switched back on";
}

TEST(AnimatorSwitch, FallingLeavesTheAnimatorAsItIs) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    // Both starting states are tried, because one alone could not tell leaving the animator as it
    // is from forcing it to that state.
    c.animator->SetEnabled(false);
    c.ragdoll->SetFalling();
    EXPECT_FALSE(c.animator->enabled());
    c.animator->SetEnabled(true);
    c.ragdoll->SetFalling();
    EXPECT_TRUE(c.animator->enabled());
}

// The muscles follow what the animator plays while falling: a cross-fade to another state turns
// the limbs toward its pose.
TEST(AnimatorSwitch, AFallingBodysMusclesFollowTheAnimatorsNewState) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->SetAnchorSpring(5000);
    c.ragdoll->SetMusclePower(3);
    BoneHandle* arm = c.ragdoll->GetBone(BoneId::RightUpperArm);
    SceneNode* chest = c.ragdoll->GetSourceBone(BoneId::Chest);
    // The whole body tumbles as it falls, so world rotations cannot be compared between moments.
    // Taking the chest's rotation out leaves only how the arm is held.
    auto turnAgainstChest = [&](Quat world) { return chest->rotation().Inverse() * world; };
    c.animator->CrossFadeInFixedTime("Victory", 0.25f);
    s.Seconds(0.5f);
    // What the animation wants, read with the ragdoll off (the source bones then show it alone).
    const Quat shown = turnAgainstChest(arm->rotation());
    c.ragdoll->SetEnabled(false);
    // This step lets the animator pose the source bones without the ragdoll writing over them.
    s.Steps(1);
    const Quat wanted = turnAgainstChest(c.ragdoll->GetSourceBone(BoneId::RightUpperArm)->rotation());
    c.ragdoll->SetEnabled(true);
    // StandIdle gives the baseline, the arm's pose if the cross-fade had no effect. It is read the
    // same way, with the ragdoll off.
    c.animator->Play("StandIdle");
    s.Steps(1);
    c.ragdoll->SetEnabled(false);
    s.Steps(1);
    const Quat before = turnAgainstChest(c.ragdoll->GetSourceBone(BoneId::RightUpperArm)->rotation());
    ASSERT_GT(Quat::Angle(before, wanted), 30.0f) << "the two poses hold the arm differently";
    // If the two poses were 60 degrees apart, the falling arm would have to be within 20 degrees
    // of the Victory pose.
    EXPECT_LT(Quat::Angle(shown, wanted), Quat::Angle(before, wanted) / 3);
}

}  // namespace
}  // namespace engine::test
