/*
 * Takes ragdolls through being switched off and on, losing bones or the whole character, and being
 * set up from missing or incomplete parts. Most tests let a character settle for a few steps, make
 * one change, step the scene again and then read bone positions, body counts or lookups. The setup
 * tests instead count log messages with a LogCapture, which has to be opened just before the call
 * under test so that earlier messages stay out of the count.
 */
#include "RagdollScene.h"

#include "platform/physics/LayerMask.h"

namespace engine::test {
namespace {

// Casts 10 units straight down, so from y = 3 it reaches y = -7, well below the ground. The layer
// mask alone does not decide it: the collider hit must also have a BoneHandle on its own object.
// `hit` is read only after the cast has succeeded.
bool RayHitsARagdollBone(Vec3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vec3::down(), hit, 10, LayerMask::GetMask({"RagdollCharacter"})) &&
           hit.collider->GetComponent<BoneHandle>() != nullptr;
}

TEST(Lifecycle, DisablingTheRagdollTakesItsBonesOutOfTheWorldAndEnablingBringsThemBack) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    const Vec3 above{0, 3, 0};
    EXPECT_TRUE(RayHitsARagdollBone(above));
    c.ragdoll->SetEnabled(false);
    s.Steps(2);
    EXPECT_FALSE(RayHitsARagdollBone(above));
    c.ragdoll->SetEnabled(true);
    s.Steps(2);
    EXPECT_TRUE(RayHitsARagdollBone(above));
    // Checked before SetFalling, because only a standing ragdoll's bones are held on the pose.
    EXPECT_TRUE(
        Near(c.ragdoll->GetBone(BoneId::Head)->position(), c.ragdoll->GetSourceBone(BoneId::Head)->position(), 0.01f));
    // The same when the whole character is switched off and on, falling.
    c.ragdoll->SetFalling();
    // With no muscle power the body cannot stay balanced on its feet. No step runs before the root
    // is switched off, so it is still upright then, and the low head at the end shows a fall made
    // after its return.
    c.ragdoll->SetMusclePower(0);
    c.root->SetActive(false);
    s.Steps(2);
    EXPECT_FALSE(RayHitsARagdollBone(above));
    c.root->SetActive(true);
    s.Seconds(2);
    EXPECT_TRUE(c.ragdoll->GetBone(BoneId::Head)->gameObject().activeInHierarchy());
    EXPECT_LT(c.ragdoll->GetBone(BoneId::Head)->position().y, 1.0f) << "it falls once it is back";
}

TEST(Lifecycle, ADisabledFallingRagdollLeavesTheBodyToTheAnimator) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(0);
    s.Seconds(2);
    // The body has to be down first, or the head height of 1.4 below would prove nothing about the
    // animator taking over.
    ASSERT_LT(c.ragdoll->GetSourceBone(BoneId::Head)->position().y, 0.6f);
    c.ragdoll->SetEnabled(false);
    s.Steps(2);
    EXPECT_GT(c.ragdoll->GetSourceBone(BoneId::Head)->position().y, 1.4f) << "the animated pose shows again";
    // SetFalling is not called again, so the falling state has to outlast the time spent disabled.
    c.ragdoll->SetEnabled(true);
    s.Seconds(0.5f);
    EXPECT_LT(c.ragdoll->GetSourceBone(BoneId::Head)->position().y, 0.6f) << "and the fallen body when it is back";
}

TEST(Lifecycle, DestroyingABoneOrTheWholeCharacterWhileItFallsIsSafe) {
    RagdollScene s;
    RagdollCharacter a = s.Character("A");
    RagdollCharacter b = s.Character("B", {2, 0, 0});
    s.Steps(5);
    a.ragdoll->SetFalling();
    b.ragdoll->SetFalling();
    s.Steps(10);
    // Taken before the Destroy calls. Just one bone may go: the hand below the forearm stays in
    // the list, cut off from its joint.
    const size_t before = a.ragdoll->bones().size();
    Destroy(&a.ragdoll->GetBone(BoneId::LeftLowerArm)->gameObject());
    Destroy(b.root);
    s.Seconds(1);
    EXPECT_EQ(a.ragdoll->bones().size(), before - 1);
    EXPECT_EQ(a.ragdoll->GetBone(BoneId::LeftLowerArm), nullptr);
    EXPECT_TRUE(a.ragdoll->GetBone(BoneId::LeftHand)->isDisconnected()) << "the hand lost its joint with the forearm";
    EXPECT_EQ(a.ragdoll->rigidbodies().size(), before - 1);
    EXPECT_EQ(s.h.world().Find("B"), nullptr);
}

// A standing ragdoll follows its pose with the bodies it found; one of them gone (and, in the
// same frames, other objects made and gone) must be noticed before the next frame reads it.
TEST(Lifecycle, DestroyingABoneWhileItStandsIsSafe) {
    RagdollScene s;
    RagdollCharacter a = s.Character("A");
    s.Steps(5);
    const size_t before = a.ragdoll->rigidbodies().size();
    Destroy(&a.ragdoll->GetBone(BoneId::LeftLowerArm)->gameObject());
    // This removes a node of the shown skeleton, not a physical body, so the body count below
    // drops by one, for the forearm alone.
    Destroy(&a.ragdoll->GetSourceBone(BoneId::RightHand)->gameObject());  // a shown bone, read each frame
    s.h.Create("Passing");
    s.Steps(3);
    EXPECT_EQ(a.ragdoll->GetSourceBone(BoneId::RightHand), nullptr);
    EXPECT_EQ(a.ragdoll->rigidbodies().size(), before - 1);
    EXPECT_EQ(a.ragdoll->GetBone(BoneId::LeftLowerArm), nullptr);
    // Read after the losses and before the move, so the physical head is expected 1 further along
    // x than this.
    const Vec3 head = a.ragdoll->GetSourceBone(BoneId::Head)->position();
    a.root->transform().SetPosition(a.root->transform().position() + Vec3{1, 0, 0});
    s.Steps(3);
    EXPECT_NEAR(a.ragdoll->GetBone(BoneId::Head)->transform().position().x, head.x + 1, 0.05f)
        << "the bodies left still follow the pose";
}

TEST(Lifecycle, ARagdollWithoutARigStaysInertAndSaysSoOnce) {
    RagdollScene s;
    GameObject* root = s.h.Create("Bare");
    LogCapture capture;
    auto* ragdoll = root->AddComponent<RagdollHandle>();
    EXPECT_FALSE(ragdoll->Setup(nullptr, &root->transform()));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("Bare"));
    ragdoll->SetFalling();
    ragdoll->AddImpulseToAllBones({0, 1, 0});
    // Setup's failure is the one error; SetFalling and AddImpulseToAllBones bring the two warnings
    // between them, and neither may need a built ragdoll.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(ragdoll->bones().empty());
    EXPECT_EQ(ragdoll->GetBone(BoneId::Hips), nullptr);
    s.Steps(3);
}

// The builder keeps no humanoid of its own: each part missing is one error and nothing built.
TEST(Lifecycle, BuilderWithoutARigPosesOrControllerMakesNothing) {
    RagdollScene s;
    // Each pass leaves out one part: 0 the rig, 1 the poses, 2 the controller. The capture is made
    // anew inside the loop, so every pass expects a count of 1, not a running total.
    for (int missing = 0; missing < 3; ++missing) {
        RagdollCharacterBuilder::Options options;
        options.rig = missing == 0 ? nullptr : HumanoidAssets::Shipped().rig;
        options.poses = missing == 1 ? nullptr : HumanoidAssets::Shipped().poses;
        options.controller = missing == 2 ? nullptr : HumanoidAssets::Shipped().controller;
        LogCapture capture;
        const RagdollCharacter made = RagdollCharacterBuilder::Build(s.h.world(), options);
        EXPECT_EQ(made.root, nullptr) << "missing part " << missing;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "missing part " << missing;
    }
    EXPECT_EQ(s.h.world().Find("Character"), nullptr);
}

TEST(Lifecycle, ASkeletonWithoutTheRigsBonesIsAnError) {
    RagdollScene s;
    GameObject* root = s.h.Create("Empty");
    s.h.Create("Skeleton", &root->transform());
    LogCapture capture;
    auto* ragdoll = root->AddComponent<RagdollHandle>();
    // Child 0 is the bare "Skeleton" node, so the rig is valid here and the failure comes from
    // finding none of its bones.
    EXPECT_FALSE(ragdoll->Setup(HumanoidAssets::Shipped().rig, root->transform().GetChild(0)));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_FALSE(ragdoll->isBuilt());
}

TEST(Lifecycle, ASkeletonMissingSomeBonesBuildsTheRestWithOneWarning) {
    RagdollScene s;
    // A complete character, there to give the full bone count that the partial one is measured
    // against.
    RagdollCharacter c = s.Character();
    GameObject* root = s.h.Create("Partial");
    GameObject* skeleton = s.h.Create("Skeleton", &root->transform());
    HumanoidAssets::Shipped().rig->BuildSkeleton(s.h.world(), &skeleton->transform());
    Destroy(&skeleton->transform().Find("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand")->gameObject());
    // A step between Destroy and Setup keeps the test from depending on the hand vanishing at
    // once.
    s.Steps(1);
    LogCapture capture;
    auto* ragdoll = root->AddComponent<RagdollHandle>();
    EXPECT_TRUE(ragdoll->Setup(HumanoidAssets::Shipped().rig, &skeleton->transform()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("LeftHand"));
    EXPECT_EQ(ragdoll->bones().size(), c.ragdoll->bones().size() - 1);
    // A second Setup on a built ragdoll is refused even with the same arguments; the fall that
    // follows shows that the first build still works.
    EXPECT_FALSE(ragdoll->Setup(HumanoidAssets::Shipped().rig, &skeleton->transform())) << "built once";
    ragdoll->SetFalling();
    s.Seconds(1);
    EXPECT_LT(ragdoll->GetBone(BoneId::Head)->position().y, 1.2f);
}

}  // namespace
}  // namespace engine::test
