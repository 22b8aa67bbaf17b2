/*
 * Checks that scene nodes and their physics bodies stay in step in both directions: moving a node
 * moves its body, and simulating a body carries its node along. Tests build a small PhysicsScene,
 * change a node, body, collider or layer, then advance by fixed steps of 0.02 s and compare
 * positions, velocities or ray hits. Several tests first wait until things are at rest, because a
 * change to a still object has to be noticed as well.
 */
#include "PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

TEST(SyncTest, MovingADynamicNodeTeleportsItsBody) {
    PhysicsScene s;
    s.Ground();
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    s.Seconds(3);
    // The ball must be asleep first, so that the move also has to wake it.
    ASSERT_TRUE(BodyOf(ball).IsSleeping());
    ball->transform().SetPosition({5, 3, 0});
    s.Steps(1);
    // The tolerance leaves room for the fall during the one step.
    EXPECT_TRUE(Near(BodyOf(ball).position(), {5, 3, 0}, 0.01f));
    EXPECT_LT(ball->transform().position().y, 3);  // awake and falling from there
    s.Seconds(3);
    EXPECT_TRUE(Near(ball->transform().position(), {5, 0.5f, 0}, 0.03f));
}

TEST(SyncTest, KinematicBodyFollowsItsNodeAndPushesDynamicOnes) {
    PhysicsScene s;
    s.Ground();
    GameObject* pusher = s.Box("Pusher", {-3, 0.5f, 0});
    BodyOf(pusher).SetIsKinematic(true);
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    for (int i = 0; i < 100; ++i) {
        // 0.04 m in each 0.02 s step is the 2 m/s checked below; the last position is -3 + 0.04 *
        // 99 = 0.96.
        pusher->transform().SetPosition({-3 + 0.04f * static_cast<float>(i), 0.5f, 0});
        s.Steps(1);
        EXPECT_TRUE(Near(BodyOf(pusher).position(), pusher->transform().position(), 1e-5f));
    }
    EXPECT_GT(ball->transform().position().x, 1.0f);  // shoved along +x past where the box stopped
    EXPECT_GT(BodyOf(pusher).velocity().x, 1.9f);     // the kinematic body moves at 2 m/s
}

// A kinematic body whose node holds still rests: no velocity, and what leans on it may sleep.
// Moved again, it sweeps with the velocity of the move and pushes what is in the way.
TEST(SyncTest, AKinematicBodyThatHeldStillPushesAgainOnceItMoves) {
    PhysicsScene s;
    s.Ground();
    GameObject* pusher = s.Box("Pusher", {-1, 0.5f, 0});
    BodyOf(pusher).SetIsKinematic(true);
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    s.Seconds(3);
    EXPECT_TRUE(BodyOf(ball).IsSleeping()) << "a still kinematic body keeps nothing awake";
    // The pusher itself does not count as sleeping, although it stands still and lets the ball
    // sleep.
    EXPECT_FALSE(BodyOf(pusher).IsSleeping());
    EXPECT_EQ(BodyOf(pusher).velocity(), Vec3::zero());
    for (int i = 1; i <= 40; ++i) {
        // The 40th step ends at -1 + 1.6 = 0.6, the position checked at the end.
        pusher->transform().SetPosition({-1 + 0.04f * static_cast<float>(i), 0.5f, 0});
        s.Steps(1);
        EXPECT_NEAR(BodyOf(pusher).velocity().x, 2.0f, 0.01f) << "step " << i;
    }
    EXPECT_GT(ball->transform().position().x, 1.0f);
    // One step without a move is enough to bring the velocity back to zero; otherwise the body
    // would go on pushing as if it were moving.
    s.Steps(1);
    EXPECT_EQ(BodyOf(pusher).velocity(), Vec3::zero()) << "still again";
    EXPECT_TRUE(Near(BodyOf(pusher).position(), {0.6f, 0.5f, 0}, 1e-5f));
}

TEST(SyncTest, MovePositionCarriesTheNodeAlong) {
    PhysicsScene s;
    GameObject* platform = s.Box("Platform", {0, 0, 0});
    Rigidbody& rb = BodyOf(platform);
    rb.SetIsKinematic(true);
    s.Steps(1);
    // Here the body is moved and the node has to follow, the other way round from the tests above.
    // Both requests are carried out by the next step.
    rb.MovePosition({0, 0, 0.5f});
    rb.MoveRotation(Quat::Euler(0, 30, 0));
    s.Steps(1);
    EXPECT_TRUE(Near(platform->transform().position(), {0, 0, 0.5f}, 1e-5f));
    EXPECT_LT(Quat::Angle(platform->transform().rotation(), Quat::Euler(0, 30, 0)), 0.01f);
    EXPECT_NEAR(rb.velocity().z, 25, 0.01f);  // 0.5 m in one 0.02 s step
}

TEST(SyncTest, BodyAddedAtRunTimeTakesTheCollidersAlreadyThere) {
    PhysicsScene s;
    s.Ground();
    GameObject* crate = s.StaticBox("Crate", {0, 3, 0}, Vec3::one());
    s.Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, 3, 1e-6f);  // static: stays
    // The collider has been static for a second and must pass to the new body without being added
    // again.
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);  // usable at once, before any step
    // Checked before any step: the link between collider and body exists as soon as the component
    // does.
    EXPECT_EQ(ColliderOf(crate).attachedRigidbody(), rb);
    s.Seconds(3);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_GT(crate->transform().position().z, 0.5f);
}

TEST(SyncTest, RemovingTheBodyLeavesStaticGeometry) {
    PhysicsScene s;
    s.Ground();
    GameObject* crate = s.Box("Crate", {0, 3, 0});
    // Ten steps are 0.2 s, so the crate is still in the air when it loses its body.
    s.Steps(10);
    Destroy(&BodyOf(crate));
    // The destroy takes effect during this step, so the height is read only after it. From then on
    // the crate must not move at all, hence the exact comparison.
    s.Steps(1);
    const float y = crate->transform().position().y;
    s.Seconds(1);
    EXPECT_EQ(crate->transform().position().y, y);
    EXPECT_EQ(ColliderOf(crate).attachedRigidbody(), nullptr);
    GameObject* ball = s.Ball("Ball", {0, 5, 0});
    s.Seconds(2);
    // Half the crate plus the ball's radius, 0.5 + 0.5, puts the ball's centre 1 above the
    // crate's.
    EXPECT_NEAR(ball->transform().position().y, y + 1.0f, 0.03f);  // lands on the crate
}

TEST(SyncTest, SwitchingKinematicOffLetsTheBodyFall) {
    PhysicsScene s;
    s.Ground();
    GameObject* ball = s.Ball("Ball", {0, 3, 0});
    BodyOf(ball).SetIsKinematic(true);
    // A second without falling shows that gravity leaves the kinematic body alone, so the later
    // fall is due to the switch.
    s.Seconds(1);
    EXPECT_NEAR(ball->transform().position().y, 3, 1e-6f);
    BodyOf(ball).SetIsKinematic(false);
    s.Seconds(3);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

TEST(SyncTest, DisablingTheGroundColliderDropsWhatRestsOnIt) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    s.Seconds(3);
    ColliderOf(ground).SetEnabled(false);
    // The ball has had three seconds to fall asleep, and a sleeping body would not fall; the test
    // wakes it itself.
    BodyOf(ball).WakeUp();
    s.Seconds(1);
    EXPECT_LT(ball->transform().position().y, -2);
}

struct LayerCase {
    const char* label;
    const char* ballLayer;
    const char* ignoredA;  // "" when nothing is ignored
    const char* ignoredB;
    bool fallsThrough;
};
// googletest picks this up to print a case by its label in its messages.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.label; }

class LayerCollisionTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerCollisionTest, IgnoredLayerPairsPassThroughEachOther) {
    const LayerCase& c = GetParam();
    PhysicsScene s;
    s.Ground();  // Default
    if (*c.ignoredA)
        Physics::IgnoreLayerCollision(LayerMask::NameToLayer(c.ignoredA), LayerMask::NameToLayer(c.ignoredB));
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    // The layer is set after the ball's collider was made, so the change has to reach the physics
    // side too.
    ball->SetLayer(LayerMask::NameToLayer(c.ballLayer));
    s.Seconds(2);
    // A ball that is held rests at 0.5 and one that falls through is far below -1 after two
    // seconds, so one comparison serves both outcomes.
    EXPECT_EQ(ball->transform().position().y < -1, c.fallsThrough);
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Matrix, LayerCollisionTest,
    ::testing::Values(LayerCase{"NothingIgnored", "RagdollCharacter", "", "", false},
                      LayerCase{"PairIgnored", "RagdollCharacter", "RagdollCharacter", "Default", true},
                      LayerCase{"PairIgnoredEitherOrder", "RagdollCharacter", "Default", "RagdollCharacter", true},
                      LayerCase{"OtherPairIgnored", "RagdollCharacter", "Obstacle", "Default", false},
                      LayerCase{"SameLayerIgnored", "Default", "Default", "Default", true}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.label); });

TEST(SyncTest, LayerChangedInFlightIsHonoured) {
    PhysicsScene s;
    s.Ground();
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Obstacle"), 0);
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    s.Seconds(1);
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    ball->SetLayer(LayerMask::NameToLayer("Obstacle"));
    // The ball has been lying still on the ground; waking it makes the step look at its contacts
    // again under the new layer.
    BodyOf(ball).WakeUp();
    s.Seconds(1);
    EXPECT_LT(ball->transform().position().y, -1);
    // Asked with the layers the other way round from the call that set them, since the pair has no
    // order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, LayerMask::NameToLayer("Obstacle")));
}

// Still bodies cost nothing per step: a body and a static collider that sat unmoved for a while
// must still follow when a node above them moves, and a kinematic body whose layer changes
// while it sits must stop being hit on the old layer.
TEST(SyncTest, StillObjectsFollowAMoveAboveThemAndALayerChange) {
    PhysicsScene s;
    GameObject* rig = s.h.Create("Rig");
    GameObject* arm = s.Box("Arm", {0, 1, 0});
    BodyOf(arm).SetIsKinematic(true);
    // The rig stands at the origin, so taking it as parent leaves the arm's world position as it
    // was.
    arm->transform().SetParent(&rig->transform());
    GameObject* post = s.StaticBox("Post", {3, 1, 0}, Vec3::one());
    post->transform().SetParent(&rig->transform());
    s.Seconds(1);
    rig->transform().SetPosition({0, 0, 10});
    s.Steps(1);
    EXPECT_TRUE(Near(BodyOf(arm).position(), {0, 1, 10}, 1e-5f));
    EXPECT_TRUE(Physics::Raycast({3, 1, 5}, Vec3::forward(), 10));  // the post stands at z = 10 now
    // This ray ends at z = 5, across the place at z = 0 where the post used to stand: a hit would
    // mean the old shape had stayed behind.
    EXPECT_FALSE(Physics::Raycast({3, 1, -5}, Vec3::forward(), 10));

    // Lets the arm come to rest again, so that the layer changes on a still body.
    s.Seconds(1);
    arm->SetLayer(LayerMask::NameToLayer("Obstacle"));
    s.Steps(1);
    // The same ray is cast with every layer but the new one and then with the new one alone, so
    // both a stale layer and a lost body would show.
    EXPECT_FALSE(Physics::Raycast({0, 1, 5}, Vec3::forward(), 10, ~LayerMask::GetMask({"Obstacle"})));
    EXPECT_TRUE(Physics::Raycast({0, 1, 5}, Vec3::forward(), 10, LayerMask::GetMask({"Obstacle"})));
}

TEST(SyncTest, BodyThatDetectsNoCollisionsFallsThroughAndIsNotHit) {
    PhysicsScene s;
    s.Ground();
    GameObject* ghost = s.Ball("Ghost", {0, 2, 0});
    BodyOf(ghost).SetDetectCollisions(false);
    s.Steps(1);
    // The ray passes through the ball's centre, so a miss means that queries skip the body as well
    // as contacts.
    EXPECT_FALSE(Physics::Raycast({0, 2, -5}, Vec3::forward(), 10));
    s.Seconds(2);
    EXPECT_LT(ghost->transform().position().y, -1);
}

}  // namespace

namespace {

TEST(SyncTest, StaticColliderReparentedUnderABodyJoinsIt) {
    PhysicsScene s;
    s.Ground();
    GameObject* lid = s.StaticBox("Lid", {0, 2, 0}, {1, 1, 1});
    GameObject* cart = s.Box("Cart", {0, 3, 0});
    BodyOf(cart).SetIsKinematic(true);
    // Gives the lid time to be simulated as static geometry before it changes hands.
    s.Steps(5);
    lid->transform().SetParent(&cart->transform());
    // Only now can the pair fall. The lid keeps its place 1 below the cart, so they come to rest
    // at 0.5 and 1.5; a lid left behind as static would stay at 2.
    BodyOf(cart).SetIsKinematic(false);
    s.Seconds(3);
    EXPECT_EQ(ColliderOf(lid).attachedRigidbody(), &BodyOf(cart));
    EXPECT_NEAR(lid->transform().position().y, 0.5f, 0.03f);  // carried down, resting under the cart
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.03f);
}

}  // namespace
