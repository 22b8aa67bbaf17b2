/*
 * Loads the shipped content by name through Resources and checks what arrives: materials, sound
 * clips, and the humanoid rig, pose library and controller. The tests run on the engine that
 * BindingsTest sets up, with the content root on the default folder. The humanoid assets are also
 * compared with the copies HumanoidAssets reads without an engine, by turning both into JSON and
 * passing them to JsonNear. The last test turns the rig's flat bone list into a nested template
 * and steps the harness to see the controller play.
 */
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/audio/AudioClip.h"
#include "platform/bindings/AnimatorControllerAsset.h"
#include "platform/bindings/BindingsFixture.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/content/JsonFile.h"
#include "platform/content/WriteContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;
using nlohmann::json;

namespace {

class AssetsTest : public BindingsTest {
protected:
    // Writes a record through the field list registered for T, so that two assets can be compared
    // field by field as JSON. T must be a registered type, because the result of Find is used
    // directly.
    template <class T>
    json Fields(const T& record) {
        WriteContext ctx(registry(), nullptr);
        return registry().Find<T>()->WriteFields(&record, ctx);
    }
};

TEST_F(AssetsTest, MaterialLoadsByNameWithItsColourAndTexture) {
    auto red = Resources::LoadAsset<Material>("materials/Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->name, "Red");
    EXPECT_EQ(red->shader, "Standard");
    // The channel is an eight-bit value over 255: 0xE0 is 224, which gives about 0.878.
    EXPECT_NEAR(red->color.r, 0xE0 / 255.0f, 1e-6f);
    auto ground = Resources::LoadAsset<Material>("Ground");  // the bare name, while it is unique
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->mainTexture(), "Ground");
    EXPECT_EQ(ground->GetTextureScale(Material::kMainTex), Vec2(10, 10));
    EXPECT_EQ(ground->mainTextureOffset(), Vec2(0, 0));
}

TEST_F(AssetsTest, ARendererChangesItsOwnCopyOfASharedMaterial) {
    GameObject* a = Build(R"({"name": "A", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]})");
    GameObject* b = Build(R"({"name": "B", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]})");
    ASSERT_TRUE(a && b);
    auto* ra = a->GetComponent<MeshRenderer>();
    // Both renderers hold the same object at first, so a difference seen later can only come from
    // the write through material().
    EXPECT_EQ(ra->sharedMaterial(), b->GetComponent<MeshRenderer>()->sharedMaterial());
    // material() gives this renderer an instance of its own. The new colour must reach neither b's
    // material nor the asset that Resources hands out.
    ra->material()->color = Color::white();
    EXPECT_NE(b->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::white());
    EXPECT_NE(Resources::LoadAsset<Material>("materials/Blue")->color, Color::white());
}

TEST_F(AssetsTest, SoundClipsLoadFromTheirWavFiles) {
    auto hit = Resources::LoadAsset<AudioClip>("audio/Hit1");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "Hit1");
    EXPECT_EQ(hit->sampleRate(), 11025);
    EXPECT_GT(hit->length(), 0.0f);
    // Compared by address: a second load must return the clip already loaded, not an equal copy.
    EXPECT_EQ(Resources::LoadAsset<AudioClip>("Hit1").get(), Resources::LoadAsset<AudioClip>("Hit1").get());
}

TEST_F(AssetsTest, HumanoidAssetsLoadValidateAndEqualWhatToolsRead) {
    // Started before the loads, so that errors logged while loading are counted below as well.
    LogCapture log;
    auto rig = Resources::LoadAsset<HumanoidRig>(HumanoidAssets::kRig);
    auto poses = Resources::LoadAsset<PoseLibrary>(HumanoidAssets::kPoses);
    auto controller = Resources::LoadAsset<AnimatorControllerAsset>(HumanoidAssets::kController);
    ASSERT_TRUE(rig && poses && controller);
    EXPECT_TRUE(rig->Validate(HumanoidAssets::kRig));
    EXPECT_TRUE(poses->Validate(HumanoidAssets::kPoses));
    ASSERT_TRUE(controller->poses);
    EXPECT_EQ(controller->poses.get(), poses.get()) << "the controller names the shipped library";
    EXPECT_TRUE(controller->Validate(*controller->poses, HumanoidAssets::kController));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    std::string where;
    // Tests, benchmarks and tools read the same files outside an engine: they must see the same.
    const HumanoidAssets::Humanoid& read = HumanoidAssets::Shipped();
    ASSERT_TRUE(read);
    EXPECT_TRUE(JsonNear(Fields(*read.rig), Fields(*rig), where)) << "rig at " << where;
    EXPECT_TRUE(JsonNear(Fields(*read.poses), Fields(*poses), where)) << "poses at " << where;
    // The assignment goes through the base type and fills only the inherited part. The pose
    // reference is then taken from the loaded asset, so that the comparison is about the
    // controller's own data.
    AnimatorControllerAsset expected;
    static_cast<AnimatorController&>(expected) = *read.controller;
    expected.poses = controller->poses;
    EXPECT_TRUE(JsonNear(Fields(expected), Fields(*controller), where)) << "controller at " << where;
    // The loop walks both lists with one index, so the sizes must agree before it starts.
    ASSERT_EQ(rig->bones.size(), read.rig->bones.size());
    for (size_t i = 0; i < rig->bones.size(); ++i)
        EXPECT_TRUE(Quat::ApproxEqual(rig->bones[i].localRotation, read.rig->bones[i].localRotation))
            << rig->bones[i].name;
}

TEST_F(AssetsTest, AnAnimatorFromATemplatePlaysTheShippedController) {
    // The stock skeleton, as a character template would carry it.
    std::function<json(const RigBone&)> node;
    const HumanoidRig& rig = *HumanoidAssets::Shipped().rig;
    // Builds the node of one bone, then calls itself for each bone whose parent id is this bone's
    // id. The lambda reaches itself through the captured std::function, which is why that is
    // declared first. Only the name and local position are carried over.
    node = [&](const RigBone& bone) {
        json out = {{"name", bone.name},
                    {"transform", {{"position", {bone.localPosition.x, bone.localPosition.y, bone.localPosition.z}}}}};
        json children = json::array();
        for (const RigBone& child : rig.bones)
            if (child.parent == bone.id) children.push_back(node(child));
        out["children"] = children;
        return out;
    };
    // The tree grows from the first bone, so that one must be the ancestor of all others; a bone
    // out of its reach would leave the bound count below short. The extra braces make the
    // component and the child one-element JSON arrays.
    json character = {
        {"name", "Character"},
        {"components",
         {{{"type", "Animator"}, {"controller", "anim/HumanoidController"}, {"rig", "anim/HumanoidRig"}}}},
        {"children", {node(rig.bones.front())}}};
    LogCapture log;
    GameObject* root = Build(character.dump());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << log.Lines(LogLevel::Warning).size();
    auto* animator = root->GetComponent<Animator>();
    EXPECT_EQ(animator->boundBoneCount(), static_cast<int>(rig.bones.size()));
    // Each state is read after a step, which gives the animator a frame to enter its first state
    // and later to act on Play.
    h.Step();
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
    animator->Play("Fall");
    h.Step();
    EXPECT_EQ(animator->GetCurrentStateName(0), "Fall");
}

}  // namespace
