/*
 * Plays a slingshot through a scripted pointer and stepped time, checking the pull, the shot, the
 * turning and the reload. The main fixture writes its own stone prefab and wires the slingshot,
 * its band and its anchor points by hand, so the expected distances follow from known positions. A
 * press loads a stone and starts the pull, steps let it lengthen, and a lift shoots. The last test
 * does the same with the authored range scene.
 */
#include <gtest/gtest.h>

#include "platform/content/Resources.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "support/CharacterFixture.h"
#include "support/TempContent.h"
#include "weapons/SlingShot.h"
#include "weapons/SlingShotString.h"

using namespace engine;

namespace {

// ---- slingshot ----

class SlingShotTest : public CharacterTest {
protected:
    SlingShotTest() {
        // The prefab has to be written before Build, which loads it as props/TestStone. Its body
        // starts kinematic, so the release test can see the shot switch that off.
        content.Write("props/TestStone.json", R"({"name": "TestStone", "components": [
            {"type": "Rigidbody", "mass": 0.2, "isKinematic": true}, {"type": "SphereCollider", "radius": 0.05}]})");
        Build([&] {
            GameObject* root = h.Create("SlingShot");
            GameObject* from = h.Create("Pouch", &root->transform());
            GameObject* to = h.Create("FullDraw", &root->transform());
            // Full draw lies one unit behind the pouch on local z, so a pull gives the stone a
            // negative z and the tests negate it to get the drawn length.
            to->transform().SetLocalPosition({0, 0, -1});
            GameObject* left = h.Create("Left", &root->transform());
            left->transform().SetLocalPosition({-0.3f, 0, 0});
            GameObject* right = h.Create("Right", &root->transform());
            right->transform().SetLocalPosition({0.3f, 0, 0});
            GameObject* band = h.Create("Band", &root->transform());
            line = band->AddComponent<LineRenderer>();
            string = band->AddComponent<SlingShotString>();
            string->LeftPoint = &left->transform();
            string->RightPoint = &right->transform();
            string->CenterPoint = &from->transform();
            sling = root->AddComponent<SlingShot>();
            sling->Projectile = Resources::Load("props/TestStone");
            sling->DrawFrom = &from->transform();
            sling->DrawTo = &to->transform();
            sling->slingshotString = string;
            sling->NotZ = true;
        });
        pointer = &ScriptedPointer::Install();
        h.Step();
    }
    // The five are Pouch, FullDraw, Left, Right and Band; a further child in the constructor means
    // raising the 5. A shot stone has no parent, so it drops out of the count.
    int Stones() const {
        return static_cast<int>(sling->transform().childCount()) - 5;  // besides the five fixed points
    }
    TempContent content;
    SlingShot* sling = nullptr;
    SlingShotString* string = nullptr;
    LineRenderer* line = nullptr;
    ScriptedPointer* pointer = nullptr;
};

TEST_F(SlingShotTest, ALiftEndsThePullWhereItIsAndTheStoneFliesFromThere) {
    pointer->Press({200, 200});
    h.StepSeconds(0.45f);
    ASSERT_NE(sling->currentProjectile.get(), nullptr);
    SceneNode* stone = sling->currentProjectile.get();
    const float drawn = -stone->localPosition().z;
    EXPECT_GT(drawn, 0.3f);
    EXPECT_LT(drawn, 0.6f);
    EXPECT_EQ(string->CenterPoint.get(), stone);
    EXPECT_EQ(line->GetPosition(1), stone->position());
    // Taken before the lift, so the checks on the flying stone do not depend on what the slingshot
    // still holds.
    Ref<GameObject> held = &stone->gameObject();
    pointer->Release();
    h.Step();
    EXPECT_FALSE(sling->draw);
    EXPECT_EQ(held->transform().parent(), nullptr);
    EXPECT_FALSE(held->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(string->CenterPoint.get(), sling->DrawFrom.get());
    h.StepSeconds(0.1f);
    // The stone left from a z between -0.6 and -0.3, so passing 0.5 means more than 0.8 units of
    // travel.
    EXPECT_GT(held->transform().position().z, 0.5f) << "shot forward";
    EXPECT_GT(held->GetComponent<Rigidbody>()->angularVelocity().Magnitude(), 0) << "with a spin";
}

TEST_F(SlingShotTest, TheFullPullStopsShortOfTheFullDraw) {
    pointer->Press({200, 200});
    h.StepSeconds(1.5f);
    // With FullDraw at distance 1, the pull ends at nine tenths of the way.
    EXPECT_NEAR(-sling->currentProjectile->localPosition().z, 0.9f, 1e-4f);
}

TEST_F(SlingShotTest, ASecondPressLoadsASecondStoneAndTheFirstStaysBehind) {
    sling->DrawSlingShot(1);
    SceneNode* first = sling->currentProjectile.get();
    h.StepSeconds(0.35f);
    // Nothing was released in between, so the first stone keeps its parent and both are counted.
    sling->DrawSlingShot(1);
    EXPECT_NE(sling->currentProjectile.get(), first);
    EXPECT_EQ(first->parent(), &sling->transform());
    EXPECT_EQ(Stones(), 2);
}

TEST_F(SlingShotTest, ItTurnsOnlyWhileDrawn) {
    pointer->MoveTo({200, 200});
    h.Step();
    pointer->MoveTo({260, 200});
    h.Step();
    EXPECT_TRUE(Quat::ApproxEqual(sling->transform().rotation(), Quat::Identity()));
    // Pressed where the pointer already is, so the turn measured below comes from the 60 pixel
    // move that follows.
    pointer->Press({260, 200});
    h.Step();
    pointer->MoveTo({320, 200});
    h.Step();
    EXPECT_GT(Quat::Angle(sling->transform().rotation(), Quat::Identity()), 0.1f);
}

TEST_F(SlingShotTest, ALiftWithAnEmptyPouchShootsNothingAndLeavesItReady) {
    // Called before any press, so no stone is loaded; the press afterwards shows that the
    // slingshot still works.
    sling->ReleaseAndShoot(SlingShot::kShotForce);
    EXPECT_FALSE(sling->draw);
    EXPECT_EQ(Stones(), 0);
    EXPECT_EQ(string->CenterPoint.get(), sling->DrawFrom.get());
    pointer->Press({200, 200});
    h.Step();
    EXPECT_TRUE(sling->draw);
    EXPECT_EQ(Stones(), 1);
}

// The shipped example: the range scene's slingshot, as authored, loads a pebble, draws and shoots
// it toward the crates.
class ShippedSlingShot : public CharacterTest {};

TEST_F(ShippedSlingShot, TheRangeScenesSlingShotShoots) {
    GameObject* range = nullptr;
    Build([&] { range = Resources::Instantiate(Resources::Load("scenes/SlingShotRange")); });
    ASSERT_NE(range, nullptr);
    SceneNode* sling = range->transform().Find("SlingShot");
    ASSERT_NE(sling, nullptr);
    auto* shot = sling->gameObject().GetComponent<SlingShot>();
    ASSERT_NE(shot, nullptr);
    ScriptedPointer& pointer = ScriptedPointer::Install();
    h.Step();
    pointer.Press({360, 640});
    h.StepSeconds(0.6f);
    ASSERT_NE(shot->currentProjectile.get(), nullptr);
    Ref<GameObject> pebble = &shot->currentProjectile->gameObject();
    EXPECT_EQ(pebble->name, "SlingPebble");
    pointer.Release();
    h.StepSeconds(0.3f);
    ASSERT_TRUE(pebble);
    EXPECT_GT(pebble->transform().position().z, 1.5f) << "flying toward the crates";
}

}  // namespace
