/*
 * These tests cut limbs off a ragdoll and check what comes loose, what stays joined and which cuts
 * are refused. A cut goes through the ragdoll's dismemberment object, by bone or by id, and the
 * scene is then stepped so that the loose part can move away. Joints are judged by distance: a
 * small gap between a bone and its socket on the parent means they still hold together.
 */
#include "RagdollScene.h"

#include "platform/core/Random.h"

namespace engine::test {
namespace {

// How far a bone's origin is from the place its parent holds for it.
float GapAtJoint(const RagdollHandle& ragdoll, BoneId child, BoneId parent) {
    const RigBone* rest = HumanoidAssets::Shipped().rig->Find(child);
    const Vec3 socket = ragdoll.GetBone(parent)->transform().TransformPoint(rest->localPosition);
    return Vec3::Distance(socket, ragdoll.GetBone(child)->position());
}

TEST(Dismember, ADismemberedLimbLeavesTheBody) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->SetFalling();
    BoneHandle* arm = c.ragdoll->GetBone(BoneId::LeftUpperArm);
    ASSERT_TRUE(c.ragdoll->dismemberment().Dismember(*arm, DismemberMode::Disconnect));
    // Pushed after the cut, so that no joint to the chest holds the arm back.
    c.ragdoll->AddImpulse(*arm->rigidbody(), {-15, 6, 0}, 0.05f);
    s.Seconds(1);

    EXPECT_TRUE(c.ragdoll->dismemberment().IsDismembered(BoneId::LeftUpperArm));
    EXPECT_EQ(arm->parentBone(), nullptr);
    EXPECT_TRUE(arm->isDisconnected());
    EXPECT_TRUE(c.ragdoll->GetBone(BoneId::LeftHand)->isDisconnected()) << "what hangs on it goes with it";
    // Only the bone where the cut was made counts as dismembered. Bones further down the limb are
    // merely disconnected along with it.
    EXPECT_FALSE(c.ragdoll->dismemberment().IsDismembered(BoneId::LeftHand));
    EXPECT_GT(GapAtJoint(*c.ragdoll, BoneId::LeftUpperArm, BoneId::Chest), 0.4f);
    // The cut must not loosen the joints inside the severed limb, nor those on the other side of
    // the body.
    EXPECT_LT(GapAtJoint(*c.ragdoll, BoneId::LeftLowerArm, BoneId::LeftUpperArm), 0.03f);
    EXPECT_LT(GapAtJoint(*c.ragdoll, BoneId::RightUpperArm, BoneId::Chest), 0.03f);
    EXPECT_FALSE(c.ragdoll->GetBone(BoneId::RightUpperArm)->isDisconnected());
    // The body shows the limb where it lies, and it is still one of the ragdoll's bones.
    EXPECT_TRUE(Near(c.ragdoll->GetSourceBone(BoneId::LeftUpperArm)->position(), arm->position(), 0.01f));
    EXPECT_EQ(c.ragdoll->rigidbodies().size(), c.ragdoll->bones().size());
    EXPECT_EQ(arm->ragdoll(), c.ragdoll);
}

TEST(Dismember, AStandingCharacterLosesTheLimbAndKeepsStanding) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    ASSERT_TRUE(c.ragdoll->dismemberment().Dismember(BoneId::RightUpperArm));
    s.Seconds(1.5f);
    EXPECT_TRUE(c.ragdoll->isStanding());
    EXPECT_LT(c.ragdoll->GetBone(BoneId::RightHand)->position().y, 0.3f) << "the arm fell to the ground";
    // The bones of a standing character are kinematic and follow the animation, as the head still
    // does below. The severed arm has to become dynamic, or it would hang in the air.
    EXPECT_FALSE(c.ragdoll->GetBone(BoneId::RightUpperArm)->rigidbody()->isKinematic());
    BoneHandle* head = c.ragdoll->GetBone(BoneId::Head);
    EXPECT_TRUE(Near(head->position(), head->sourceBone()->position(), 0.01f));
    EXPECT_TRUE(head->rigidbody()->isKinematic());
}

TEST(Dismember, SeveralBonesThenAFallScattersTheBody) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    RagdollDismemberment& cut = c.ragdoll->dismemberment();
    // A fixed seed gives the same pushes on every run.
    Random::InitState(7);
    for (BoneId id : {BoneId::Head, BoneId::LeftUpperLeg, BoneId::RightLowerArm}) {
        EXPECT_TRUE(cut.Dismember(id));
        // After each cut every body is pushed, severed parts included, by up to 2 along each axis.
        // The character is still standing at this point and starts to fall only after the last
        // cut.
        for (Rigidbody* body : c.ragdoll->rigidbodies())
            body->AddForce(
                {2 * Random::Range(-1.0f, 1.0f), 2 * Random::Range(-1.0f, 1.0f), 2 * Random::Range(-1.0f, 1.0f)},
                ForceMode::Impulse);
    }
    c.ragdoll->SetFalling();
    c.ragdoll->SetAnchorSpring(0);
    s.Seconds(3);
    for (BoneId id : {BoneId::Head, BoneId::LeftUpperLeg, BoneId::RightLowerArm}) EXPECT_TRUE(cut.IsDismembered(id));
    // The small negative limit allows for slight sinking into the ground while still catching a
    // part that dropped through it.
    for (BoneHandle* bone : c.ragdoll->bones()) EXPECT_GT(bone->position().y, -0.05f) << EnumName(bone->boneId());
}

TEST(Dismember, TheAnchorABoneCutTwiceAndAnotherRagdollsBoneAreRefused) {
    RagdollScene s;
    RagdollCharacter a = s.Character("A");
    RagdollCharacter b = s.Character("B", {2, 0, 0});
    // Starts after both characters are built, so only warnings from the cuts below are counted.
    LogCapture capture;
    RagdollDismemberment& cut = a.ragdoll->dismemberment();
    EXPECT_FALSE(cut.Dismember(BoneId::Hips));
    EXPECT_TRUE(cut.Dismember(BoneId::LeftFoot));
    EXPECT_FALSE(cut.Dismember(BoneId::LeftFoot));
    // The bone exists but belongs to B, so A must refuse it, and B must stay whole, as the last
    // check confirms.
    EXPECT_FALSE(cut.Dismember(*b.ragdoll->GetBone(BoneId::Head)));
    EXPECT_FALSE(cut.Dismember(BoneId::Tail));
    // One warning for each refusal: the hips, the repeated foot, the other ragdoll's head and the
    // tail. The one successful cut adds none.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    EXPECT_FALSE(b.ragdoll->dismemberment().IsDismembered(BoneId::Head));
}

}  // namespace
}  // namespace engine::test
