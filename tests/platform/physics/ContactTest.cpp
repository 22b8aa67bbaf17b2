/*
 * Checks which collision and trigger reports the physics step delivers, to which object and how
 * often. Each test builds a small scene, attaches ContactLog components to the objects of
 * interest, advances the simulation, then reads the recorded lists. The logs go on before the
 * first step, so the lists cover the whole run. Together the cases show that a report marks the
 * start of a touch, reaches the objects on both sides, and describes the contact from the
 * receiver's point of view.
 */
#include "PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

TEST(ContactTest, LandingReportsOnceToBothSidesWithPointAndNormal) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    s.Seconds(3);  // lands, settles and sleeps: still one report each

    // ASSERT rather than EXPECT, because the code below indexes the first entry and must not run
    // on an empty list.
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision& seenByBall = ballLog->collisions[0];
    EXPECT_EQ(seenByBall.collider, &ColliderOf(ground));
    // The ground has a collider but no body, so only the collider and the object identify it.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.gameObject, ground);
    ASSERT_GT(seenByBall.contactCount(), 0);
    for (const ContactPoint& c : seenByBall.contacts) {
        EXPECT_TRUE(Near(c.point, {0, 0, 0}, 0.05f));
        // The normal points toward the object receiving the report, so the ground's copy further
        // down has it reversed.
        EXPECT_TRUE(Near(c.normal, Vec3::up(), 1e-3f));  // from the ground toward the ball
        EXPECT_EQ(c.thisCollider, &ColliderOf(ball));
        EXPECT_EQ(c.otherCollider, &ColliderOf(ground));
        EXPECT_LT(c.separation, 0.05f);
    }
    // Falling 1.5 m: about 5.4 m/s; the ground moves up toward the ball as the ball sees it.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.4f, 0.25f);
    EXPECT_GT(seenByBall.impulse.y, 0);

    const Collision& seenByGround = groundLog->collisions[0];
    EXPECT_EQ(seenByGround.collider, &ColliderOf(ball));
    EXPECT_EQ(seenByGround.rigidbody, &BodyOf(ball));
    EXPECT_EQ(seenByGround.gameObject, ball);
    ASSERT_GT(seenByGround.contactCount(), 0);
    EXPECT_TRUE(Near(seenByGround.GetContact(0).normal, Vec3::down(), 1e-3f));
    EXPECT_EQ(seenByGround.GetContact(0).thisCollider, &ColliderOf(ground));
    // Both sides describe one exchange of momentum, so the impulses are equal and opposite.
    EXPECT_TRUE(Near(seenByGround.impulse, -seenByBall.impulse, 1e-5f));
}

// Lists are compared in order as well as by content. Lower meets the ground before Upper drops
// onto it, so Ground comes first in its log. Lower and Aside start at the same height, so the
// ground's list also fixes the order of two landings that happen together.
TEST(ContactTest, EachNewTouchingPairIsReportedOnce) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    GameObject* lower = s.Box("Lower", {0, 1, 0});
    GameObject* upper = s.Box("Upper", {0, 4, 0});
    GameObject* aside = s.Box("Aside", {5, 1, 0});
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* lowerLog = lower->AddComponent<ContactLog>();
    auto* upperLog = upper->AddComponent<ContactLog>();
    auto* asideLog = aside->AddComponent<ContactLog>();

    s.Seconds(4);

    // Reduces a log to the names of the other objects, so a failure prints readable lists.
    auto others = [](const ContactLog* log) {
        std::vector<std::string> names;
        for (const Collision& c : log->collisions) names.push_back(c.gameObject->name);
        return names;
    };
    EXPECT_EQ(others(groundLog), (std::vector<std::string>{"Lower", "Aside"}));
    EXPECT_EQ(others(lowerLog), (std::vector<std::string>{"Ground", "Upper"}));
    EXPECT_EQ(others(upperLog), (std::vector<std::string>{"Lower"}));
    EXPECT_EQ(others(asideLog), (std::vector<std::string>{"Ground"}));
}

TEST(ContactTest, PairThatSeparatesAndTouchesAgainIsReportedAgain) {
    PhysicsScene s;
    s.Ground();
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    auto* log = ball->AddComponent<ContactLog>();
    s.Seconds(0.5f);
    // The ball starts resting on the ground, so this first report comes from the initial touch; it
    // confirms the baseline before the ball is thrown.
    ASSERT_EQ(log->collisions.size(), 1u);
    // At 6 m/s under normal gravity the flight takes about 2 * 6 / 9.81 = 1.2 s, so the 2 s run
    // covers the second landing.
    BodyOf(ball).SetVelocity({0, 6, 0});  // up and back down
    s.Seconds(2);
    EXPECT_EQ(log->collisions.size(), 2u);
}

// Both spheres sit on child objects while the only Rigidbody is on the parent. The parent receives
// one report per child collider, and a log on the child itself stays empty.
TEST(ContactTest, ChildCollidersReportToTheirBodysObject) {
    PhysicsScene s;
    s.Ground();
    GameObject* bar = s.h.Create("Dumbbell");
    bar->transform().SetPosition({0, 2, 0});
    std::vector<GameObject*> ends;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = s.h.Create("End", &bar->transform());
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.4f);
        ends.push_back(end);
    }
    bar->AddComponent<Rigidbody>();
    auto* barLog = bar->AddComponent<ContactLog>();
    auto* endLog = ends[0]->AddComponent<ContactLog>();

    s.Seconds(3);

    EXPECT_TRUE(endLog->collisions.empty());
    ASSERT_EQ(barLog->collisions.size(), 2u);  // one per end: two pairs of colliders
    std::vector<Collider*> selves;
    for (const Collision& c : barLog->collisions) {
        ASSERT_GT(c.contactCount(), 0);
        selves.push_back(c.GetContact(0).thisCollider);
        // The ends sit at x = -1 and 1, so a matching x shows that thisCollider names the end that
        // really touched, not just either one of the body's colliders.
        EXPECT_NEAR(c.GetContact(0).point.x, c.GetContact(0).thisCollider->transform().position().x, 0.05f);
    }
    EXPECT_NE(selves[0], selves[1]);
    EXPECT_EQ(ColliderOf(ends[0]).attachedRigidbody(), &BodyOf(bar));
}

// The ball falls through the zone and comes to rest on the ground. The zone must appear only among
// the ball's triggers and the ground only among its collisions, and the final height of 0.5 shows
// that nothing held the ball up.
TEST(ContactTest, TriggerReportsEnterToBothSidesAndLetsTheBodyThrough) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    GameObject* zone = s.StaticBox("Zone", {0, 2, 0}, {3, 1, 3});
    ColliderOf(zone).SetIsTrigger(true);
    GameObject* ball = s.Ball("Ball", {0, 4, 0});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    s.Seconds(3);

    // Comparing with a one-element list checks the count too: falling through the zone must add
    // one entry, not one per step.
    EXPECT_EQ(zoneLog->triggers, (std::vector<Collider*>{&ColliderOf(ball)}));
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_EQ(ballLog->triggers, (std::vector<Collider*>{&ColliderOf(zone)}));
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    EXPECT_EQ(ballLog->collisions[0].gameObject, ground);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

// Neither side here is moved by forces, yet the overlap must still be reported to both.
TEST(ContactTest, TriggerRidingOnAKinematicBodyMeetsStaticGeometry) {
    PhysicsScene s;
    GameObject* wall = s.StaticBox("Wall", {5, 0, 0}, {1, 4, 4});
    GameObject* probe = s.h.Create("Probe");
    auto* sphere = probe->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* probeLog = probe->AddComponent<ContactLog>();
    auto* wallLog = wall->AddComponent<ContactLog>();

    // Moves the probe 0.1 per step from x = 0 to 5.9, past the wall's centre at 5. Stepping after
    // every move lets the simulation see each position; one big jump could skip the moment of
    // entry. The overlap lasts many steps but must be reported once.
    for (int i = 0; i < 60; ++i) {
        probe->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        s.Steps(1);
    }

    EXPECT_EQ(probeLog->triggers, (std::vector<Collider*>{&ColliderOf(wall)}));
    EXPECT_EQ(wallLog->triggers, (std::vector<Collider*>{sphere}));
    EXPECT_EQ(sphere->attachedRigidbody(), &BodyOf(probe));
}

// The solid counterpart of the trigger case above: a kinematic box passes through a static wall
// and the wall's collision list stays empty.
TEST(ContactTest, KinematicAndStaticSolidsDoNotReport) {
    PhysicsScene s;
    GameObject* wall = s.StaticBox("Wall", {2, 0, 0}, {1, 4, 4});
    GameObject* mover = s.Box("Mover", {0, 0, 0});
    // The box is switched to kinematic before the first step, so it follows the transform and
    // never falls.
    BodyOf(mover).SetIsKinematic(true);
    auto* wallLog = wall->AddComponent<ContactLog>();
    // Covers x = 0 to 3.9, across the wall's centre at 2, so the empty log can't be explained by
    // the two never meeting.
    for (int i = 0; i < 40; ++i) {
        mover->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        s.Steps(1);
    }
    EXPECT_TRUE(wallLog->collisions.empty());
}

}  // namespace
