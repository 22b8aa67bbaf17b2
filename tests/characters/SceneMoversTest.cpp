/*
 * Checks components that move objects or scroll textures by themselves, once per frame, from
 * settings made inside Build. Each test wires up a small scene, steps the fixture's harness h for
 * a known time and compares the position or texture offset with speed times time. Switches such as
 * followPath and canFollow are changed between steps, so their effect shows only after the next
 * one.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/MaterialOffsetter.h"
#include "characters/MoveUv.h"
#include "characters/MultiTargetMover.h"
#include "characters/ObjectFollow.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/CharacterFixture.h"

using namespace engine;

namespace {

class SceneMoversTest : public CharacterTest {};

// Waypoints A and B 10 m apart at 5 m/s: the mover leaves A after its waits and is at B 2 s later.
TEST_F(SceneMoversTest, AMoverFliesToEachWaypointInTurnAtItsSpeed) {
    MultiTargetMover* mover = nullptr;
    GameObject* flyer = nullptr;
    // Targets are assigned inside Build together with the component that uses them. The locals are
    // captured by reference and may be used only after Build has filled them.
    Build([&] {
        GameObject* a = h.Create("A");
        GameObject* b = h.Create("B");
        b->transform().SetPosition({10, 0, 0});
        flyer = h.Create("Gull");
        mover = flyer->AddComponent<MultiTargetMover>();
        // The flyer starts at the origin, where A also is, so B comes first in the list to give it
        // somewhere to go.
        mover->targetPositions = {&b->transform(), &a->transform()};
        mover->startDelay = 0.5f;
    });
    // The waits add up to 0.5 + 0.25 = 0.75 s, so at 0.7 s it has not moved.
    h.StepSeconds(0.7f);
    EXPECT_NEAR(flyer->transform().position().x, 0, 0.01f) << "still waiting: start delay, then a quarter second";
    h.StepSeconds(1.0f);
    // At 1.7 s it has flown for 0.95 s at 5 m/s, which is 4.75 m and within the 0.3 tolerance of
    // 5.
    EXPECT_NEAR(flyer->transform().position().x, 5, 0.3f);
    EXPECT_GT(Vec3::Dot(flyer->transform().forward(), Vec3::right()), 0.9f) << "it faces its way";
    EXPECT_EQ(mover->currentTargetIndex, 0);
    // The index changes on arrival, so waiting for it finds the moment B is reached, expected near
    // 0.75 + 2 = 2.75 s.
    ASSERT_TRUE(h.StepUntil([&] { return mover->currentTargetIndex == 1; }, 2));
    EXPECT_NEAR(Time::time(), 0.5f + MultiTargetMover::kFirstWait + 2, 0.05f) << "at B, then back to A";
    EXPECT_NEAR(flyer->transform().position().x, 10, MultiTargetMover::kArriveDistance);
    h.StepSeconds(1.0f);
    EXPECT_LT(flyer->transform().position().x, 6);
}

TEST_F(SceneMoversTest, StoppingTheFlightEndsItForGood) {
    MultiTargetMover* mover = nullptr;
    GameObject* flyer = nullptr;
    Build([&] {
        GameObject* b = h.Create("B");
        // The target is 100 m off, so the flight cannot have ended by arriving when it is stopped.
        b->transform().SetPosition({0, 0, 100});
        flyer = h.Create("Drone");
        mover = flyer->AddComponent<MultiTargetMover>();
        mover->targetPositions = {&b->transform()};
    });
    h.StepSeconds(1);
    mover->followPath = false;
    // The flight needs a step to notice the flag, so the resting place is read only after two.
    // Setting the flag again must not revive it.
    h.Step(2);
    const float stopped = flyer->transform().position().z;
    mover->followPath = true;
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(flyer->transform().position().z, stopped);
}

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
    leader->transform().SetPosition({1, 2, 3});
    // canFollow has not been set yet, so the shadow stays at the origin. Later it takes over the
    // position alone and keeps its own 30 degree turn.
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
        scroll->scrollSpeedX = 0.5f;
        scroll->scrollSpeedY = 2;
    });
    // Time runs on across the three rates, reaching about 2.1 s, where the offset is near (1.05,
    // 4.2). It is compared with total time and is not wrapped back into 0 to 1.
    for (float frame : {1 / 30.0f, 1 / 60.0f, 1 / 24.0f}) {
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
    // The first step lets the component pick up its material, which is read only after it.
    h.Step();
    const Vec2 start = belt->material->mainTextureOffset();
    h.StepSeconds(2);
    const Vec2 later = belt->material->mainTextureOffset();
    EXPECT_FLOAT_EQ(later.x, 0.25f);
    // Two seconds at 0.5 per second add 1 to y, while x has no speed and keeps its 0.25.
    EXPECT_NEAR(later.y - start.y, 1.0f, 0.02f);
    EXPECT_GT(start.y, 0.99f) << "it goes on from the material's own offset";
    EXPECT_EQ(bare->material, nullptr);
}

}  // namespace
