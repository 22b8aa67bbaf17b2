/*
 * Checks that physics holds up when objects are destroyed or disabled around their contacts, and
 * when it is given bad values. The first tests count contact reports while a component or a
 * handler removes things in mid-step. The table then runs one bad input per scene with the log
 * captured and expects a single entry for it, and the last tests read the layer names. Destroy
 * takes effect later, not at the call, so tests step before they look at the result.
 */
#include <limits>

#include "PhysicsScene.h"
#include "platform/content/Layers.h"
#include "platform/core/Ref.h"

using namespace engine;
using namespace engine::test;

namespace {

// Destroys its object from FixedUpdate once it has fallen below a height.
class SelfDestructBelow : public Component {
public:
    explicit SelfDestructBelow(float height) : height_(height) {}
    void FixedUpdate() override {
        // The flag keeps Destroy to a single call, even if FixedUpdate runs again before the
        // object is gone.
        if (!done_ && transform().position().y < height_) {
            done_ = true;
            Destroy(&gameObject());
        }
    }

private:
    float height_;
    bool done_ = false;
};

TEST(SafetyTest, ObjectDestroyedBeforeLandingIsNeverReported) {
    PhysicsScene s;
    GameObject* ground = s.Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* ball = s.Ball("Ball", {0, 3, 0});
    ball->AddComponent<ContactLog>();
    // A Ref turns false once its target is destroyed, so it can be tested after the ball is gone,
    // where a plain pointer could not.
    Ref<ContactLog> ballLog = ball->GetComponent<ContactLog>();
    // Half a second drops the ball about 1.2 m, leaving it near 1.8 m, well above the contact
    // height of 0.5.
    s.Seconds(0.5f);  // still falling
    Destroy(ball);
    // Long enough for the ball to have landed had it survived, so an empty ground log means
    // something.
    s.Seconds(2);
    EXPECT_FALSE(ballLog);
    EXPECT_TRUE(groundLog->collisions.empty());
}

TEST(SafetyTest, ObjectDestroyedInTheStepItLandsGetsNoReport) {
    PhysicsScene s;
    s.Ground();
    GameObject* ball = s.Ball("Ball", {0, 3, 0});
    int reports = 0;
    ball->AddComponent<ContactLog>()->onCollision = [&](const Collision&) { ++reports; };
    // The ball touches at a centre height of 0.5, so 0.52 puts the destroy as close to the landing
    // as possible.
    ball->AddComponent<SelfDestructBelow>(0.52f);  // goes pending in the step before contact
    s.Seconds(2);
    EXPECT_EQ(reports, 0);
    // Confirms that the ball really was destroyed; without this, zero reports could also mean that
    // it never got low enough.
    EXPECT_EQ(s.h.world().Find("Ball"), nullptr);
}

TEST(SafetyTest, ReceiverDestroyedByTheOtherSidesHandlerGetsNothingMore) {
    PhysicsScene s;
    GameObject* ground = s.Ground();  // made first: its report is dispatched first
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    int ballReports = 0;
    ball->AddComponent<ContactLog>()->onCollision = [&](const Collision&) { ++ballReports; };
    auto* groundLog = ground->AddComponent<ContactLog>();
    // A contact is reported to both sides. The ground's handler destroys the ball before the
    // ball's own turn comes, so that second report must be skipped.
    groundLog->onCollision = [](const Collision& c) { Destroy(c.gameObject); };
    s.Seconds(2);
    // Shows that the contact did happen, which gives the zero count for the ball its meaning.
    EXPECT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(ballReports, 0);
    EXPECT_EQ(s.h.world().Find("Ball"), nullptr);
}

TEST(SafetyTest, ColliderDisabledByItsFirstReportGetsNoSecondOneThatStep) {
    PhysicsScene s;
    // Two slabs meeting under the ball: it touches both in the same step.
    GameObject* left = s.StaticBox("Left", {-1, -0.5f, 0}, {2, 1, 2});
    GameObject* right = s.StaticBox("Right", {1, -0.5f, 0}, {2, 1, 2});
    auto* leftLog = left->AddComponent<ContactLog>();
    auto* rightLog = right->AddComponent<ContactLog>();
    // The slabs meet at x = 0, so a ball dropped there touches both at once.
    GameObject* ball = s.Ball("Projectile", {0, 2, 0});
    auto* log = ball->AddComponent<ContactLog>();
    // Disables the collider inside the first report; the other contact of that step is already
    // found and still has to be dropped, for the ball and for the second slab alike.
    log->onCollision = [&](const Collision&) { ColliderOf(ball).SetEnabled(false); };
    s.Seconds(1.5f);
    EXPECT_EQ(log->collisions.size(), 1u);
    // Adds both logs up because the test does not depend on which slab is reported first.
    EXPECT_EQ(leftLog->collisions.size() + rightLog->collisions.size(), 1u);
}

TEST(SafetyTest, DestroyingPartsWhileTheyTouchIsSafe) {
    PhysicsScene s;
    s.Ground();
    GameObject* bar = s.h.Create("Bar");
    bar->transform().SetPosition({0, 1, 0});
    // Builds one body from two spheres, one on the bar itself and one on a child 1 m along x, so
    // that parts can be removed one at a time.
    GameObject* end = s.h.Create("End", &bar->transform());
    end->transform().SetLocalPosition({1, 0, 0});
    end->AddComponent<SphereCollider>();
    bar->AddComponent<SphereCollider>();
    bar->AddComponent<Rigidbody>();
    s.Seconds(1);
    Destroy(end->GetComponent<SphereCollider>());
    EXPECT_TRUE(Physics::Raycast({1, 5, 0}, Vec3::down()));  // before the destroy lands
    s.Steps(1);
    // From y = 5 a ray of 4.2 m ends at y = 0.8. It cannot reach the ground, so a hit could only
    // come from the removed sphere.
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, Vec3::down(), 4.2f));
    // The body goes while a collider remains on its node; the bar's own sphere must stay in the
    // world without it.
    Destroy(&BodyOf(bar));
    Destroy(end);
    s.Steps(2);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down(), 4.2f));  // what is left stands as geometry
    Destroy(bar);
    s.Steps(2);
    // The ground still exists at this point, so the count does not include colliders without a
    // Rigidbody.
    EXPECT_EQ(s.physics().bodyCount(), 0);
}

// act does the bad call and may check the object's state itself. fragment is only a part of the
// expected message, so the wording around it is free to change.
struct BadInputCase {
    const char* label;
    std::function<void(PhysicsScene&)> act;
    LogLevel level;
    const char* fragment;
};
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.label; }

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, LogsOneLineAndKeepsGoing) {
    const BadInputCase& c = GetParam();
    PhysicsScene s;
    s.Ground();
    // Made after the scene and the ground, so that nothing logged during their setup counts.
    LogCapture capture;
    c.act(s);
    // An error raised again on each step would show up here as three entries.
    s.Steps(3);
    EXPECT_EQ(capture.Count(c.level), 1) << c.label;
    EXPECT_TRUE(capture.Contains(c.fragment)) << c.label;
    // Counts entries of every level, so an extra message at another level fails the case too.
    EXPECT_EQ(capture.Entries().size(), 1u) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"ZeroMass",
                     [](PhysicsScene& s) {
                         Rigidbody& rb = BodyOf(s.Ball("Ball", {0, 1, 0}, 0.5f, 3));
                         rb.SetMass(0);
                         // A refused mass leaves the earlier one in place.
                         EXPECT_EQ(rb.mass(), 3);
                     },
                     LogLevel::Warning, "mass must be a positive"},
        BadInputCase{"NegativeMass",
                     [](PhysicsScene& s) {
                         BodyOf(s.Ball("Ball", {0, 1, 0})).SetMass(-2);
                     },
                     LogLevel::Warning, "'Ball'"},
        BadInputCase{"NotANumberForce",
                     [](PhysicsScene& s) {
                         Rigidbody& rb = BodyOf(s.Ball("Ball", {0, 5, 0}));
                         rb.AddForce({std::nanf(""), 0, 0}, ForceMode::Impulse);
                         // No step has run yet, so gravity has added nothing and the velocity can
                         // be compared with a tolerance of 0.
                         EXPECT_TRUE(Near(rb.velocity(), Vec3::zero(), 0));
                     },
                     LogLevel::Error, "not a finite vector"},
        BadInputCase{"NegativeDrag",
                     [](PhysicsScene& s) {
                         Rigidbody& rb = BodyOf(s.Ball("Ball", {0, 1, 0}));
                         rb.SetDrag(-1);
                         EXPECT_EQ(rb.drag(), 0);
                     },
                     LogLevel::Warning, "drag must be 0 or more"},
        BadInputCase{"NotANumberRadius",
                     [](PhysicsScene& s) {
                         auto* ball = s.Ball("Ball", {0, 1, 0})->GetComponent<SphereCollider>();
                         ball->SetRadius(std::nanf(""));
                         // The builder set 0.5, and the bad radius must not replace it.
                         EXPECT_EQ(ball->radius(), 0.5f);
                     },
                     LogLevel::Error, "SphereCollider::SetRadius on 'Ball'"},
        BadInputCase{"InfiniteBoxSize",
                     [](PhysicsScene& s) {
                         s.StaticBox("Wall", {3, 0, 0}, Vec3::one())
                             ->GetComponent<BoxCollider>()
                             ->SetSize({1, std::numeric_limits<float>::infinity(), 1});
                     },
                     LogLevel::Error, "not a finite vector"},
        BadInputCase{"MeshVertexNotFinite",
                     [](PhysicsScene& s) {
                         auto* m = s.h.Create("Rock")->AddComponent<MeshCollider>();
                         // The message counts vertices from 0, so the bad one is vertex 1. One bad
                         // vertex refuses the whole mesh.
                         EXPECT_FALSE(m->SetMesh({{0, 0, 0}, {1, std::nanf(""), 0}, {0, 1, 0}}, {0, 1, 2}));
                     },
                     LogLevel::Error, "vertex 1"},
        BadInputCase{"MeshNotWholeTriangles",
                     [](PhysicsScene& s) {
                         auto* m = s.h.Create("Rock")->AddComponent<MeshCollider>();
                         // Four indices make one triangle and one left over; the mesh is refused
                         // whole, not cut down to the first triangle.
                         EXPECT_FALSE(m->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0}));
                         EXPECT_TRUE(m->triangles().empty());
                     },
                     LogLevel::Error, "not whole triangles"},
        BadInputCase{"MeshIndexOutOfRange",
                     [](PhysicsScene& s) {
                         auto* m = s.h.Create("Rock")->AddComponent<MeshCollider>();
                         ASSERT_TRUE(m->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
                         // Three vertices allow indices 0 to 2, so the 3 in the last place is out
                         // of range.
                         EXPECT_FALSE(m->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}));
                         EXPECT_EQ(m->triangles().size(), 3u);  // the previous mesh stays
                     },
                     LogLevel::Error, "index 3 at position 2"},
        BadInputCase{"CapsuleAxis",
                     [](PhysicsScene& s) {
                         auto* c = s.h.Create("Pill")->AddComponent<CapsuleCollider>();
                         c->SetDirection(3);
                         // The capsule keeps direction 1 when it is given an axis that does not
                         // exist.
                         EXPECT_EQ(c->direction(), 1);
                     },
                     LogLevel::Error, "axis 3"},
        BadInputCase{"LayerIndexOutOfRange", [](PhysicsScene&) { EXPECT_FALSE(LayerMask::Define(40, "Far")); },
                     LogLevel::Error, "outside 0..31"},
        BadInputCase{"LayerSlotTaken",
                     [](PhysicsScene&) {
                         // Slot 8 already has a name, and a second one must neither replace it nor
                         // be accepted.
                         EXPECT_FALSE(LayerMask::Define(8, "Other"));
                         EXPECT_EQ(LayerMask::LayerToName(8), "RagdollCharacter");
                     },
                     LogLevel::Error, "layer 8"},
        BadInputCase{"UnknownLayerName",
                     [](PhysicsScene&) {
                         // The unknown name is left out and the rest of the mask is kept: Default
                         // is layer 0, so its bit gives 1.
                         EXPECT_EQ(LayerMask::GetMask({"Default", "Nope"}), 1);
                     },
                     LogLevel::Warning, "'Nope'"},
        BadInputCase{"IgnoreLayerOutOfRange", [](PhysicsScene&) { Physics::IgnoreLayerCollision(-1, 3); },
                     LogLevel::Error, "within 0..31"},
        BadInputCase{"ObjectOnALayerOutOfRange",  // reported once, not every step; collides as Default
                     [](PhysicsScene& s) {
                         s.Ball("Ball", {0, 1, 0})->SetLayer(40);
                     },
                     LogLevel::Error, "layer 40"},
        BadInputCase{"NonConvexMeshOnADynamicBody",
                     [](PhysicsScene& s) {
                         std::vector<Vec3> v;
                         std::vector<int> t;
                         UnitCubeMesh(v, t);
                         GameObject* go = s.h.Create("Rock");
                         go->transform().SetPosition({0, 1, 0});
                         // SetConvex is not called, so the mesh is still non-convex when the body
                         // is added.
                         go->AddComponent<MeshCollider>()->SetMesh(v, t);
                         go->AddComponent<Rigidbody>();
                     },
                     LogLevel::Warning, "convex hull"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.label); });

TEST(LayerNamesTest, BuiltInTableAndDefinedNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("RagdollCharacter"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(33), "");
    // A mask has one bit per layer, so layers 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Obstacle"}), 1 | (1 << 9));
    ASSERT_TRUE(LayerMask::Define(12, "Pickup"));
    EXPECT_EQ(LayerMask::GetMask({"Pickup"}), 1 << 12);
    // Pickup was added to a table shared by the whole process, so it is cleared here to keep it
    // from later tests.
    Layers::ResetToDefaults();
}

TEST(LayerNamesTest, ObjectOnABadLayerStillCollidesAsDefault) {
    PhysicsScene s;
    s.Ground();
    LogCapture capture;
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    // Set before the first step. The ball must still land on the ground, and the 100 steps that
    // follow may log the bad layer only once.
    ball->SetLayer(-3);
    s.Seconds(2);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
