/*
 * Checks that falling bodies settle where their shape says they should. A table drops one body per
 * collider shape on the flat ground; separate tests cover a triangle-mesh floor, a body under a
 * moved parent and a body made of child colliders. Each runs long enough for the fall and the
 * settling, then compares the node's position with a height derived from the shape.
 */
#include "PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

// addShape adds the collider and any scale to the bare node; the test adds the body afterwards.
struct DropCase {
    const char* name;
    std::function<void(GameObject*)> addShape;
    float restHeight;  // of the node's origin once resting on the ground
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropTest, DroppedBodyComesToRestOnTheGround) {
    PhysicsScene s;
    s.Ground();
    GameObject* go = s.h.Create(GetParam().name);
    // Dropped away from the origin, so a body that was wrongly placed there, or that drifted
    // sideways, would fail the x and z checks.
    go->transform().SetPosition({1, 3, -2});
    GetParam().addShape(go);
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(2);

    // The fall of under 3 m takes less than a second; the rest is time to settle and go to sleep,
    // which is checked below.
    s.Seconds(5);

    const Vec3 p = go->transform().position();
    EXPECT_NEAR(p.y, GetParam().restHeight, 0.03f);
    EXPECT_NEAR(p.x, 1, 0.05f);
    EXPECT_NEAR(p.z, -2, 0.05f);
    EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(Near(rb->position(), p, 1e-4f));  // node and body agree
}

// Heights are measured to the node, not to the shape's lowest point. TallBox is 2 m high and rests
// at 1. ScaledBox is a unit box at half height, so 0.25. For OffsetBox the box's centre rests at
// 0.5 and the node 1 m above it, so 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DropTest,
    ::testing::Values(DropCase{"Box", [](GameObject* go) { go->AddComponent<BoxCollider>(); }, 0.5f},
                      DropCase{"TallBox",
                               [](GameObject* go) {
                                   go->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
                               },
                               1.0f},
                      DropCase{"Ball", [](GameObject* go) { go->AddComponent<SphereCollider>()->SetRadius(0.25f); },
                               0.25f},
                      DropCase{"LyingCapsule",
                               [](GameObject* go) {
                                   auto* c = go->AddComponent<CapsuleCollider>();
                                   // Direction 0 lays the capsule's axis flat, so its resting
                                   // height is the radius and its length plays no part.
                                   c->SetDirection(0);
                                   c->SetRadius(0.3f);
                               },
                               0.3f},
                      DropCase{"ScaledBox",
                               [](GameObject* go) {
                                   go->transform().SetLocalScale({2, 0.5f, 2});
                                   go->AddComponent<BoxCollider>();
                               },
                               0.25f},
                      DropCase{"OffsetBox",  // the box hangs 1 m below its node
                               [](GameObject* go) {
                                   go->AddComponent<BoxCollider>()->SetCenter({0, -1, 0});
                               },
                               1.5f},
                      DropCase{"ConvexMesh",
                               [](GameObject* go) {
                                   std::vector<Vec3> v;
                                   std::vector<int> t;
                                   UnitCubeMesh(v, t);
                                   auto* m = go->AddComponent<MeshCollider>();
                                   // Asks for the hull explicitly, since a non-convex mesh on a
                                   // dynamic body logs a warning.
                                   m->SetConvex(true);
                                   m->SetMesh(v, t);
                               },
                               0.51f}),  // the hull keeps a 1 cm margin
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(RestTest, BallRestsOnANonConvexStaticMesh) {
    PhysicsScene s;
    GameObject* floor = s.h.Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Two triangles form a 20 m square whose normals point up by the order of their indices. The
    // node has no Rigidbody, which keeps the mesh static.
    ASSERT_TRUE(mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
    // x and z differ so that the ball lands inside one triangle, off the diagonal x = z that the
    // two share.
    GameObject* ball = s.Ball("Ball", {0.3f, 2, 0.7f});
    s.Seconds(4);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

TEST(RestTest, BodyUnderAMovedParentWithoutBodyFallsInWorldSpace) {
    PhysicsScene s;
    s.Ground();
    GameObject* holder = s.h.Create("Holder");
    holder->transform().SetPosition({10, 0, 0});
    holder->transform().SetRotation(Quat::Euler(0, 90, 0));
    GameObject* ball = s.Ball("Ball", {10, 3, 0});
    // Parenting must keep the world position. The ball is straight above the holder, so the
    // holder's turn about y leaves it on the local y axis, and it has to land at local (0, 0.5,
    // 0).
    ball->transform().SetParent(&holder->transform());
    s.Seconds(3);
    EXPECT_TRUE(Near(ball->transform().position(), {10, 0.5f, 0}, 0.03f));
    EXPECT_TRUE(Near(ball->transform().localPosition(), {0, 0.5f, 0}, 0.03f));
}

TEST(RestTest, CompoundBodyRestsOnAllItsChildColliders) {
    PhysicsScene s;
    s.Ground();
    GameObject* bar = s.h.Create("Dumbbell");
    bar->transform().SetPosition({0, 2, 0});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = s.h.Create("End", &bar->transform());
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    // The ends have colliders but no body of their own, so this one Rigidbody on the parent has to
    // carry both.
    Rigidbody* rb = bar->AddComponent<Rigidbody>();
    s.Seconds(4);
    EXPECT_NEAR(bar->transform().position().y, 0.4f, 0.03f);
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), bar->transform().position(), 0.01f));
    // A bar held up at only one end would tip over, so a small angle shows that both spheres bear
    // on the ground.
    EXPECT_LT(Quat::Angle(bar->transform().rotation(), Quat::Identity()), 2.0f);
}

}  // namespace
