/*
 * Spawns each listed look from its content file and checks that its animator and ragdoll really
 * use the shared controller and rig files. One test reads the shipped folder and compares the
 * loaded assets; the other two change a JSON file in a temporary copy, then spawn and look for the
 * change in the running character. The edit has to come before the spawn, since the look picks up
 * its assets when it is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/bindings/AnimatorControllerAsset.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/bindings/PlatformContent.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/ragdoll/RagdollContent.h"
#include "support/CharacterFixture.h"
#include "support/TempContent.h"

using engine::HumanoidAssets;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The humanoid the game's characters stand, animate and fall with is the one under content/anim/:
// every shipped look names those files, and what a designer changes there is what they play.
class HumanoidContentTest : public CharacterTest, public ::testing::WithParamInterface<const char*> {
protected:
    HumanoidContentTest() {
        auto& registry = engine::ComponentRegistry::Of(h.engine());
        // The looks are built from content, so their component types are registered before any of
        // them is loaded.
        engine::RegisterPlatformContent(registry);
        engine::RegisterRagdollContent(registry);
        MakeScene();
    }

    TestCharacter Spawn() {
        TestCharacter c;
        // The test parameter is the file name: "Worker" loads "characters/Worker".
        c.root = engine::Resources::Instantiate(engine::Resources::Load(std::string("characters/") + GetParam()),
                                                engine::Vec3::zero(), engine::Quat::Identity());
        // A failed load returns early with no root, so tests check the root before they use the
        // other members.
        if (!c.root) return c;
        c.ragdoll = c.root->GetComponent<engine::RagdollHandle>();
        c.animator = c.root->GetComponent<engine::Animator>();
        return c;
    }

    // The shipped content folder, copied, with one anim file changed by `edit`.
    void EditCopy(std::string_view asset, const std::function<void(nlohmann::json&)>& edit) {
        std::filesystem::copy(
            engine::Resources::DefaultContentRoot(), copy.root(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string file = std::string(asset) + ".json";
        nlohmann::json json;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void. The file is then left unedited.
        ASSERT_TRUE(engine::JsonFile::Read(copy.root() / file, file, json, error)) << error;
        edit(json);
        copy.Write(file, json.dump(2));
    }

    TempContent copy;
};

TEST_P(HumanoidContentTest, ShippedLookUsesTheAnimFiles) {
    // Points at the shipped folder itself, so this test judges the real files and not a copy.
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
    LogCapture capture;
    const TestCharacter c = Spawn();
    ASSERT_TRUE(c.root && c.ragdoll && c.animator);
    const auto rig = engine::Resources::LoadAsset<engine::HumanoidRig>(HumanoidAssets::kRig);
    const auto controller = engine::Resources::LoadAsset<engine::AnimatorControllerAsset>(HumanoidAssets::kController);
    // Compared by pointer: an equal controller loaded from some other file would not pass.
    EXPECT_EQ(c.animator->controller(), controller.get());
    EXPECT_EQ(c.ragdoll->rig.get(), rig.get());
    // Every bone of the rig must be bound; one the animator could not find would lower the count.
    EXPECT_EQ(c.animator->boundBoneCount(), static_cast<int>(rig->bones.size()));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_P(HumanoidContentTest, PlaysAStateAddedToTheControllerFile) {
    EditCopy(HumanoidAssets::kController, [](nlohmann::json& controller) {
        controller["layers"][0]["states"].push_back({{"name", "DesignerWave"}, {"motion", "Wave"}});
    });
    // Opened before the spawn, so the zero warnings expected below cover loading the edited
    // controller as well as playing the new state.
    LogCapture capture;
    const TestCharacter c = Spawn();
    ASSERT_TRUE(c.root && c.animator);
    h.Step();  // the look's own pose starts first
    c.animator->Play("DesignerWave");
    h.Step();
    EXPECT_EQ(c.animator->GetCurrentStateName(0), "DesignerWave");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << ::testing::PrintToString(capture.Lines(LogLevel::Warning));
}

TEST_P(HumanoidContentTest, FallsWithTheMassesOfTheRigFile) {
    EditCopy(HumanoidAssets::kRig, [](nlohmann::json& rig) {
        for (auto& bone : rig["bones"])
            if (bone["id"] == "Head") bone["mass"] = 9.5;
    });
    const TestCharacter c = Spawn();
    ASSERT_TRUE(c.root && c.ragdoll);
    h.Step();
    ASSERT_NE(c.ragdoll->GetBone(engine::BoneId::Head), nullptr);
    // Checks the loaded asset first and the spawned body next, which tells a rig that missed the
    // edit from a body that did not take its mass from the rig.
    EXPECT_FLOAT_EQ(c.ragdoll->rig->Find(engine::BoneId::Head)->mass, 9.5f);
    EXPECT_FLOAT_EQ(c.ragdoll->GetBone(engine::BoneId::Head)->gameObject().GetComponent<engine::Rigidbody>()->mass(),
                    9.5f);
}

// Each of the three tests runs once per name, nine runs in all. A look added here needs its own
// file under characters/.
INSTANTIATE_TEST_SUITE_P(Looks, HumanoidContentTest, ::testing::Values("Character", "CasualGuy", "Worker"));

}  // namespace
