#include "RagdollScene.h"

#include "platform/physics/LayerMask.h"

namespace engine::test {
namespace {

// The bone objects (what game code and the colliders read) stand on the animated pose as soon
// as the frame's animation is made; their bodies in the physics world get there at the next step.
void ExpectBonesOnPose(const RagdollHandle& ragdoll, float metres, float degrees, bool bodiesToo = false) {
    for (BoneHandle* bone : ragdoll.bones()) {
        SceneNode* source = bone->sourceBone();
        // A failed ASSERT leaves only this helper, not the calling test, and needs the helper to
        // return void.
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(Near(bone->position(), source->position(), metres)) << EnumName(bone->boneId());
        EXPECT_LE(Quat::Angle(bone->rotation(), source->rotation()), degrees) << EnumName(bone->boneId());
        if (!bodiesToo) continue;
        EXPECT_TRUE(Near(bone->rigidbody()->position(), source->position(), metres))
            << "body of " << EnumName(bone->boneId());
        EXPECT_LE(Quat::Angle(bone->rigidbody()->rotation(), source->rotation()), degrees)
            << "body of " << EnumName(bone->boneId());
    }
}

class StandingPose : public ::testing::TestWithParam<const char*> {};

TEST_P(StandingPose, BonesMatchTheAnimatedPoseWithinOneCentimetre) {
    RagdollScene s;
    // The character stands away from the origin, so a bone placed in the character's local space
    // instead of the world's would miss its source.
    RagdollCharacter c = s.Character("Character", {1, 0, 2}, GetParam());
    s.Steps(30);
    ASSERT_TRUE(c.ragdoll->isStanding());
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f);
}

TEST_P(StandingPose, BodiesTakeThePoseAtTheNextPhysicsStep) {
    RagdollScene s;
    RagdollCharacter c = s.Character("Character", {1, 0, 2}, GetParam());
    s.Steps(30);
    // Stopping playback holds the pose still, so the bodies can catch up within the two steps;
    // with the clip running they would be compared with a newer pose than the one they were given.
    c.animator->speed = 0;
    s.Steps(2);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f, true);
}

INSTANTIATE_TEST_SUITE_P(Poses, StandingPose,
                         ::testing::Values("StandIdle", "Bicycle", "Waving", "GroundSit", "Laying", "PushUps",
                                           "Kneeling"));

TEST(Standing, BonesFollowACrossFadeOnceItEnds) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    c.animator->CrossFadeInFixedTime("Taunt", 0.3f);
    // 0.5 s is 25 steps against a fade of 15, which leaves 10 steps on the new state alone before
    // the comparison.
    s.Seconds(0.5f);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f);
}

// Bones whose pose held still keep where they were put: a pose that then changes, or a source
// bone turned by other code, still moves them and their bodies.
TEST(Standing, BonesFollowAPoseThatChangesAfterHoldingStill) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    c.animator->speed = 0;
    s.Steps(10);
    const Quat before = c.ragdoll->GetBone(BoneId::LeftUpperArm)->rotation();
    c.animator->Play("Victory", 0, 0);
    s.Steps(2);
    EXPECT_GT(Quat::Angle(c.ragdoll->GetBone(BoneId::LeftUpperArm)->rotation(), before), 10.0f);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f, true);
    c.animator->SetEnabled(false);  // the pose now changes only by other hands
    s.Steps(10);
    const Quat head = c.ragdoll->GetBone(BoneId::Head)->rotation();
    SceneNode* chest = c.ragdoll->GetSourceBone(BoneId::Chest);
    chest->SetLocalRotation(chest->localRotation() * Quat::Euler(25, 0, 0));
    s.Steps(2);
    EXPECT_GT(Quat::Angle(c.ragdoll->GetBone(BoneId::Head)->rotation(), head), 20.0f) << "what hangs on it too";
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f, true);
}

TEST(Standing, BonesFollowTheCharacterWhenItIsMovedTurnedAndScaled) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.root->transform().SetPositionAndRotation({3, 0, -2}, Quat::Euler(0, 120, 0));
    // The scale stretches the distances between source bones by 1.3, so copying rotations alone
    // would not keep the ragdoll on the pose.
    c.root->transform().SetLocalScale(Vec3::one() * 1.3f);
    s.Steps(5);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f);
    // Looks the head up by id on both sides, while the helper goes through each bone's own
    // sourceBone().
    EXPECT_NEAR(c.ragdoll->GetBone(BoneId::Head)->position().y, c.ragdoll->GetSourceBone(BoneId::Head)->position().y,
                0.01f);
}

// A still pose leaves the bone objects alone only while they still stand where they were put:
// other code moving one of them, or the object that holds them all, does not move the pose.
TEST(Standing, BonesGoBackOnAStillPoseWhenTheyOrWhatHoldsThemAreMoved) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    c.animator->speed = 0;
    s.Steps(5);
    SceneNode& hand = c.ragdoll->GetBone(BoneId::LeftHand)->transform();
    hand.SetLocalRotation(hand.localRotation() * Quat::Euler(0, 0, 40));
    s.Steps(1);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f);
    SceneNode* holder = c.ragdoll->GetBone(BoneId::Hips)->transform().parent();
    ASSERT_NE(holder, &c.root->transform());
    holder->SetLocalPosition(holder->localPosition() + Vec3{0.5f, 0, 0});
    holder->SetLocalRotation(Quat::Euler(0, 30, 0));
    s.Steps(2);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f, true);
}

// Only kinematic bodies follow: one that other code lets go while the ragdoll stands falls as
// the physics moves it, and takes the pose again once it is made kinematic again.
TEST(Standing, ABoneLetGoByOtherCodeFallsAndFollowsAgainOnceKinematic) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(10);
    BoneHandle* hand = c.ragdoll->GetBone(BoneId::LeftHand);
    hand->rigidbody()->SetIsKinematic(false);
    s.Steps(30);
    ASSERT_TRUE(c.ragdoll->isStanding());
    EXPECT_LT(hand->position().y, c.ragdoll->GetSourceBone(BoneId::LeftHand)->position().y - 0.3f)
        << "the free hand is not put back on the pose each frame";
    hand->rigidbody()->SetIsKinematic(true);
    s.Steps(2);
    ExpectBonesOnPose(*c.ragdoll, 0.01f, 1.0f, true);
}

TEST(Standing, BonesAreKinematicBodiesOnTheRagdollLayer) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    const int layer = LayerMask::NameToLayer("RagdollCharacter");
    // Checked first, so a layer name that is not known stops the test here instead of failing on
    // each bone.
    ASSERT_GE(layer, 0);
    for (BoneHandle* bone : c.ragdoll->bones()) {
        EXPECT_EQ(bone->gameObject().layer(), layer);
        ASSERT_NE(bone->rigidbody(), nullptr);
        EXPECT_TRUE(bone->rigidbody()->isKinematic());
    }
}

TEST(Bones, ComeInTheRigsOrderWithTheirIdsCollidersAndSourceBones) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    const auto rig = HumanoidAssets::Shipped().rig;
    const auto& bones = c.ragdoll->bones();
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(bones.size(), rig->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        EXPECT_EQ(bones[i]->boneId(), rig->bones[i].id);
        EXPECT_EQ(c.ragdoll->GetBone(rig->bones[i].id), bones[i]);
        ASSERT_EQ(bones[i]->colliders().size(), 1u);
        // The collider's object shares the bone's parent; it does not hang below the bone.
        EXPECT_EQ(bones[i]->colliders()[0]->gameObject().transform().parent(), bones[i]->transform().parent());
        EXPECT_EQ(bones[i]->sourceBone(), c.animator->GetBoneNode(rig->bones[i].id));
        EXPECT_EQ(c.ragdoll->GetSourceBone(rig->bones[i].id), bones[i]->sourceBone());
        EXPECT_EQ(bones[i]->ragdoll(), c.ragdoll);
        EXPECT_EQ(bones[i]->characterRoot(), &c.root->transform());
    }
    EXPECT_EQ(c.ragdoll->rigidbodies().size(), bones.size());
    EXPECT_EQ(c.ragdoll->anchorBone(), c.ragdoll->GetBone(BoneId::Hips));
    // The hips are the top of the bone tree, so they have no parent bone.
    EXPECT_EQ(c.ragdoll->GetBone(BoneId::Hips)->parentBone(), nullptr);
    EXPECT_EQ(c.ragdoll->GetBone(BoneId::LeftHand)->parentBone(), c.ragdoll->GetBone(BoneId::LeftLowerArm));
    EXPECT_NEAR(c.ragdoll->totalMass(), rig->TotalMass(), 1e-3f);
}

TEST(Bones, AnIdTheRigLacksReadsAsNone) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    // These ids exist in the enum but not in the shipped rig; lookups answer null, so callers with
    // an arbitrary id must check the result.
    for (BoneId id : {BoneId::UpperChest, BoneId::Tail, BoneId::Unknown, BoneId::LeftToes}) {
        EXPECT_EQ(c.ragdoll->GetBone(id), nullptr) << EnumName(id);
        EXPECT_EQ(c.ragdoll->GetSourceBone(id), nullptr) << EnumName(id);
    }
}

}  // namespace
}  // namespace engine::test
