/*
 * These tests load the shipped character template and check that its ragdoll, animator and skinned
 * body fit together once instantiated. The fixture switches the content root to the shipped
 * folder, registers the component types a template may name, and puts the old root back at the
 * end. The tests then instantiate the character, or a small template given as text, and step the
 * scene. Baked meshes are compared with bone positions to see that the skin really follows the
 * rig.
 */
#include "RagdollScene.h"

#include "platform/bindings/PlatformContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/ragdoll/HumanoidBodySkin.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine::test {
namespace {

// The shipped content folder with the platform's and the ragdoll's types registered.
class CharacterTemplate : public ::testing::Test {
protected:
    // The old root is saved before it is replaced. The types must be registered before any
    // template is instantiated, because templates refer to components by type name.
    CharacterTemplate() : previousRoot_(Resources::ContentRoot()) {
        Resources::SetContentRoot(Resources::DefaultContentRoot());
        RegisterPlatformContent(ComponentRegistry::Of(s.h.engine()));
        RegisterRagdollContent(ComponentRegistry::Of(s.h.engine()));
    }
    // The content root is shared by the whole process, so leaving it changed would affect tests
    // that run later.
    ~CharacterTemplate() override { Resources::SetContentRoot(previousRoot_); }

    // Returns null when the text does not parse, so callers assert on the result before using it.
    GameObject* FromText(const std::string& text) {
        ResourceStore& store = ResourceStore::Of(s.h.engine());
        const Prefab prefab = store.ParseTemplate(text, "Probe", "tests/Probe.json");
        return prefab ? store.Instantiate(prefab, nullptr, nullptr, nullptr) : nullptr;
    }

    RagdollScene s;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(CharacterTemplate, StandsInItsPoseWithABodyOverTheRigAndARagdollOfIt) {
    const Prefab prefab = Resources::Load("characters/Character");
    ASSERT_TRUE(prefab);
    // Placed away from the origin and turned around, so a bone or body that ignored the
    // character's own transform would show up in the position checks.
    GameObject* character = Resources::Instantiate(prefab, {2, 0, 3}, Quat::Euler(0, 180, 0));
    ASSERT_NE(character, nullptr);
    auto* ragdoll = character->GetComponent<RagdollHandle>();
    auto* animator = character->GetComponent<Animator>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(ragdoll->isBuilt());
    EXPECT_EQ(ragdoll->GetAnimator(), animator);
    // The ragdoll's bones, the animator's bound bones and the mesh's bind poses must agree in
    // number, since each bind pose belongs to one bone.
    EXPECT_EQ(ragdoll->bones().size(), 17u);
    EXPECT_EQ(animator->boundBoneCount(), 17);
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");

    auto* body = character->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->sharedMesh(), nullptr);
    EXPECT_EQ(body->sharedMesh()->bindposes().size(), 17u);
    EXPECT_GT(body->sharedMesh()->vertexCount(), 0);
    for (SceneNode* bone : body->bones()) EXPECT_NE(bone, nullptr);
    EXPECT_EQ(body->rootBone(), ragdoll->GetSourceBone(BoneId::Hips));
    EXPECT_NE(body->sharedMaterial(), nullptr);

    // After 30 steps each physics bone must still lie within 1 cm of the source bone it stands
    // for.
    s.Steps(30);
    for (BoneHandle* bone : ragdoll->bones())
        EXPECT_TRUE(Near(bone->position(), bone->sourceBone()->position(), 0.01f)) << EnumName(bone->boneId());
    // The skinned body stands where the bones are: its baked mesh reaches head height.
    Mesh baked;
    body->BakeMesh(baked);
    // The top of the skin is expected 0.21 above the head bone's origin. With the bone at 1.60, a
    // top between 1.76 and 1.86 passes.
    EXPECT_NEAR(baked.bounds().max().y, ragdoll->GetBone(BoneId::Head)->position().y + 0.21f, 0.05f);
}

// Characters of one rig wear one body mesh, and each still bakes it over its own bones: one
// knocked flat lies low while the other stands.
TEST_F(CharacterTemplate, TwoCharactersShareTheBodyMeshYetStandApart) {
    const Prefab prefab = Resources::Load("characters/Character");
    GameObject* left = Resources::Instantiate(prefab, {-2, 0, 3}, Quat::Identity());
    GameObject* right = Resources::Instantiate(prefab, {2, 0, 3}, Quat::Identity());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    auto body = [](GameObject* c) {
        return c->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    };
    ASSERT_NE(body(left)->sharedMesh(), nullptr);
    // This compares pointers: both renderers must hold the same mesh object, not equal copies.
    EXPECT_EQ(body(left)->sharedMesh(), body(right)->sharedMesh());
    s.Steps(5);
    auto* knocked = left->GetComponent<RagdollHandle>();
    knocked->SetFalling();
    // Only the left character is pushed, so any change in the right one's baked mesh would come
    // from the sharing.
    knocked->AddImpulseToAllBones({0, 10, 60}, 0.05f);
    s.Seconds(2);
    Mesh bakedLeft, bakedRight;
    body(left)->BakeMesh(bakedLeft);
    body(right)->BakeMesh(bakedRight);
    EXPECT_NEAR(bakedRight.bounds().max().y,
                right->GetComponent<RagdollHandle>()->GetBone(BoneId::Head)->position().y + 0.21f, 0.05f);
    EXPECT_LT(bakedLeft.bounds().max().y, bakedRight.bounds().max().y - 0.5f) << "the fallen one lies low";
}

TEST_F(CharacterTemplate, FallsWhenKnocked) {
    GameObject* character =
        Resources::Instantiate(Resources::Load("characters/Character"), Vec3::zero(), Quat::Identity());
    ASSERT_NE(character, nullptr);
    auto* ragdoll = character->GetComponent<RagdollHandle>();
    s.Steps(5);
    ragdoll->SetFalling();
    ragdoll->AddImpulseToAllBones({0, 10, 60}, 0.05f);
    s.Seconds(3);
    EXPECT_LT(ragdoll->GetBone(BoneId::Head)->position().y, 0.5f);
    // The source bone is checked as well as the physics bone, because the skin is drawn from the
    // source rig and the fall must be written back to it.
    EXPECT_LT(ragdoll->GetSourceBone(BoneId::Head)->position().y, 0.5f);
}

TEST_F(CharacterTemplate, ARagdollOrBodyWithoutItsRigIsOneErrorEach) {
    // Created before the template is built, so that errors raised during instantiation are counted
    // too.
    LogCapture capture;
    GameObject* probe = FromText(R"({"name": "Bad", "components": [{"type": "RagdollHandle"}],
        "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "HumanoidBodySkin"}]}]})");
    ASSERT_NE(probe, nullptr);
    s.Steps(2);
    // One error comes from each of the two components that lack a rig. The exact count after two
    // steps also shows that neither repeats its error on every step.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("RagdollHandle on 'Bad'"));
    EXPECT_FALSE(probe->GetComponent<RagdollHandle>()->isBuilt());
}

}  // namespace
}  // namespace engine::test
