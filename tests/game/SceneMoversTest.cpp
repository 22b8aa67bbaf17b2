/*
 * Builds small scenes by hand, steps them through game time and checks where things end up:
 * waypoint movers, a follower, scrolling materials and a slingshot. Components are added and wired
 * inside the Build callback, and the expectations read them back through pointers kept outside it.
 * The movers are judged by position, the scrollers by texture offset. The slingshot tests share
 * one rig made in their fixture's constructor and mostly drive it through a scripted pointer,
 * where a press, some steps and a release make one shot.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterFixture.h"
#include "characters/MaterialOffsetter.h"
#include "characters/MoveUv.h"
#include "characters/MultiTargetMover.h"
#include "characters/ObjectFollow.h"
#include "content/TempContent.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/SlingShot.h"
#include "weapons/SlingShotString.h"

using namespace engine;

namespace {

class SceneMoversTest : public CharacterTest {};

// Waypoints A and B 10 m apart at 5 m/s: the mover leaves A after its waits and is at B 2 s later.
TEST_F(SceneMoversTest, AMoverFliesToEachWaypointInTurnAtItsSpeed) {
    MultiTargetMover* mover = nullptr;
    GameObject* flyer = nullptr;
    Build([&] {
        GameObject* a = h.Create("A");
        GameObject* b = h.Create("B");
        b->transform().SetPosition({10, 0, 0});
        flyer = h.Create("Gull");
        mover = flyer->AddComponent<MultiTargetMover>();
        // B is index 0 and A index 1. The gull starts at the origin, as A does, so it heads for B
        // first and currentTargetIndex stays 0 until it gets there.
        mover->targetPositions = {&b->transform(), &a->transform()};
        mover->startDelay = 0.5f;
    });
    // The two waits add up to 0.75 s, so 0.7 s is just short of the take-off.
    h.StepSeconds(0.7f);
    EXPECT_NEAR(flyer->transform().position().x, 0, 0.01f) << "still waiting: start delay, then a quarter second";
    // Now 1.7 s in, about 0.95 s of it in flight: 0.95 * 5 = 4.75 m, which the 0.3 m tolerance
    // around 5 takes in.
    h.StepSeconds(1.0f);
    EXPECT_NEAR(flyer->transform().position().x, 5, 0.3f);
    EXPECT_GT(Vec3::Dot(flyer->transform().forward(), Vec3::right()), 0.9f) << "it faces its way";
    EXPECT_EQ(mover->currentTargetIndex, 0);
    ASSERT_TRUE(h.StepUntil([&] { return mover->currentTargetIndex == 1; }, 2));
    EXPECT_NEAR(Time::time(), 0.5f + MultiTargetMover::kFirstWait + 2, 0.05f) << "at B, then back to A";
    EXPECT_NEAR(flyer->transform().position().x, 10, MultiTargetMover::kArriveDistance);
    // A second of flight back from x = 10 leaves the gull near 5. The bound of 6 allows about 0.2
    // s to be lost at the turn.
    h.StepSeconds(1.0f);
    EXPECT_LT(flyer->transform().position().x, 6);
}

// Clearing followPath ends the running flight, and setting it again does not start another one.
TEST_F(SceneMoversTest, StoppingTheFlightEndsItForGood) {
    MultiTargetMover* mover = nullptr;
    GameObject* flyer = nullptr;
    Build([&] {
        GameObject* b = h.Create("B");
        // At 100 m the target stays out of reach for the whole test, so a standstill cannot come
        // from having arrived.
        b->transform().SetPosition({0, 0, 100});
        flyer = h.Create("Drone");
        mover = flyer->AddComponent<MultiTargetMover>();
        mover->targetPositions = {&b->transform()};
    });
    h.StepSeconds(1);
    mover->followPath = false;
    // The mover gets two frames to notice the cleared flag before its resting position is read;
    // reading at once could catch a last move.
    h.Step(2);
    const float stopped = flyer->transform().position().z;
    mover->followPath = true;
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(flyer->transform().position().z, stopped);
}

// canFollow is off until it is set. Following copies the position alone, so the 30 degree turn
// given at build time must survive it.
TEST_F(SceneMoversTest, AFollowerKeepsOnItsTargetOnlyWhileAllowed) {
    GameObject *leader = nullptr, *shadow = nullptr;
    ObjectFollow* follow = nullptr;
    Build([&] {
        leader = h.Create("Leader");
        shadow = h.Create("Shadow");
        shadow->transform().SetRotation(Quat::Euler(0, 30, 0));
        follow = shadow->AddComponent<ObjectFollow>();
        follow->target = &leader->transform();
    });
    // The leader moves before the first step, so a shadow still at zero shows the flag at work and
    // not a leader that stood still.
    leader->transform().SetPosition({1, 2, 3});
    h.Step();
    EXPECT_EQ(shadow->transform().position(), Vec3::zero());
    follow->canFollow = true;
    h.Step();
    EXPECT_EQ(shadow->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(Quat::ApproxEqual(shadow->transform().rotation(), Quat::Euler(0, 30, 0)));
}

// The line's offset is game time times speed, at 30 or 60 frames a second alike.
TEST_F(SceneMoversTest, ALineScrollsWithGameTimeWhateverTheFrameRate) {
    MaterialOffsetter* scroll = nullptr;
    Build([&] {
        GameObject* rope = h.Create("Bunting");
        rope->AddComponent<LineRenderer>()->SetSharedMaterial(std::make_shared<Material>("Flag"));
        scroll = rope->AddComponent<MaterialOffsetter>();
        // The axes get different speeds so that a swap would show: at 0.7 s the offset is (0.35,
        // 1.4).
        scroll->scrollSpeedX = 0.5f;
        scroll->scrollSpeedY = 2;
    });
    for (float frame : {1 / 30.0f, 1 / 60.0f, 1 / 24.0f}) {
        // The clock runs on between rounds, to about 0.7, 1.4 and 2.1 s, so the last round covers
        // time gathered at three frame lengths. At 1/24 s a frame, 0.7 s is 16.8 frames and not a
        // whole number, so the expected offsets come from Time::time() and not from adding up the
        // 0.7s.
        h.StepSeconds(0.7f, frame);
        ASSERT_NE(scroll->particleMaterial, nullptr);
        const Vec2 offset = scroll->particleMaterial->mainTextureOffset();
        EXPECT_NEAR(offset.x, Time::time() * 0.5f, 1e-4f) << frame;
        EXPECT_NEAR(offset.y, Time::time() * 2, 1e-4f) << frame;
    }
}

TEST_F(SceneMoversTest, AMeshScrollAddsFromItsMaterialsOffsetAndNeedsARenderer) {
    MoveUv *belt = nullptr, *bare = nullptr;
    Build([&] {
        GameObject* object = h.Create("Belt");
        auto* renderer = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("Rubber");
        material->SetMainTextureOffset({0.25f, 1});
        renderer->SetSharedMaterial(material);
        belt = object->AddComponent<MoveUv>();
        belt->uvSpeed = {0, 0.5f};
        bare = h.Create("NoRenderer")->AddComponent<MoveUv>();
    });
    // The test never sets belt->material, so a step goes by before it is read. That frame may
    // already have scrolled a little, which is why the later check compares against start and not
    // against 1.
    h.Step();
    const Vec2 start = belt->material->mainTextureOffset();
    h.StepSeconds(2);
    const Vec2 later = belt->material->mainTextureOffset();
    EXPECT_FLOAT_EQ(later.x, 0.25f);
    EXPECT_NEAR(later.y - start.y, 1.0f, 0.02f);
    EXPECT_GT(start.y, 0.99f) << "it goes on from the material's own offset";
    EXPECT_EQ(bare->material, nullptr);
}

// ---- slingshot ----

class SlingShotTest : public CharacterTest {
protected:
    // Lays the rig out along local z: the pouch at the origin, the full draw 1 m behind it at z =
    // -1 and the band's ends 0.3 m to either side. How far a stone is drawn can therefore be read
    // in metres as -localPosition().z.
    SlingShotTest() {
        // The template is written first because Resources::Load asks for it during Build. Its body
        // is kinematic, so physics does not move a held stone until the shot frees it.
        content.Write("props/TestStone.json", R"({"name": "TestStone", "components": [
            {"type": "Rigidbody", "mass": 0.2, "isKinematic": true}, {"type": "SphereCollider", "radius": 0.05}]})");
        Build([&] {
            GameObject* root = h.Create("SlingShot");
            GameObject* from = h.Create("Pouch", &root->transform());
            GameObject* to = h.Create("FullDraw", &root->transform());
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
    // A loaded stone hangs under the sling beside Pouch, FullDraw, Left, Right and Band, so
    // children beyond five are stones. A shot stone has no parent and drops out of the count.
    // Another fixed child in the rig would need the 5 changed.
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
    // The stone gets its own reference because the checks after the lift are about this very
    // object, whatever currentProjectile holds by then.
    Ref<GameObject> held = &stone->gameObject();
    pointer->Release();
    h.Step();
    EXPECT_FALSE(sling->draw);
    EXPECT_EQ(held->transform().parent(), nullptr);
    EXPECT_FALSE(held->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(string->CenterPoint.get(), sling->DrawFrom.get());
    // The stone was at least 0.3 m behind the pouch, so being past z = 0.5 now means over 0.8 m
    // covered in little more than 0.1 s.
    h.StepSeconds(0.1f);
    EXPECT_GT(held->transform().position().z, 0.5f) << "shot forward";
    EXPECT_GT(held->GetComponent<Rigidbody>()->angularVelocity().Magnitude(), 0) << "with a spin";
}

TEST_F(SlingShotTest, TheFullPullStopsShortOfTheFullDraw) {
    pointer->Press({200, 200});
    // Long enough for the pull to run its course. It ends at 0.9 of the 1 m between DrawFrom and
    // DrawTo, and the tight tolerance shows it has come to rest there.
    h.StepSeconds(1.5f);
    EXPECT_NEAR(-sling->currentProjectile->localPosition().z, 0.9f, 1e-4f);
}

// DrawSlingShot is called directly, with no release in between. The first stone is neither shot
// nor destroyed: it stays a child of the sling while currentProjectile goes on to the second.
TEST_F(SlingShotTest, ASecondPressLoadsASecondStoneAndTheFirstStaysBehind) {
    sling->DrawSlingShot(1);
    SceneNode* first = sling->currentProjectile.get();
    h.StepSeconds(0.35f);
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
    // The press lands where the pointer already is, so the only motion during the draw is the 60
    // pixel move that follows.
    pointer->Press({260, 200});
    h.Step();
    pointer->MoveTo({320, 200});
    h.Step();
    EXPECT_GT(Quat::Angle(sling->transform().rotation(), Quat::Identity()), 0.1f);
}

// A release with no stone loaded must still clear draw and leave the band on DrawFrom, or the next
// press could not start a normal pull.
TEST_F(SlingShotTest, ALiftWithAnEmptyPouchShootsNothingAndLeavesItReady) {
    sling->ReleaseAndShoot(SlingShot::kShotForce);
    EXPECT_FALSE(sling->draw);
    EXPECT_EQ(Stones(), 0);
    EXPECT_EQ(string->CenterPoint.get(), sling->DrawFrom.get());
    pointer->Press({200, 200});
    h.Step();
    EXPECT_TRUE(sling->draw);
    EXPECT_EQ(Stones(), 1);
}

}  // namespace
