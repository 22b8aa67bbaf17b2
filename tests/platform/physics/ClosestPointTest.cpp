/*
 * Checks the nearest point on each collider shape to a query point, then the world bounds of a box
 * and a capsule. Every table row pairs a builder function with a query; the parameterised test
 * creates an object, lets the builder place it and add a collider, and asks that collider for its
 * closest point. Points inside or on the surface must come back unchanged, while outside points
 * must land on the surface within the row's tolerance.
 */
#include "PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

struct ClosestCase {
    // Also used as the test name, so it must be unique in the table and hold only letters, digits
    // or underscores.
    const char* label;
    std::function<Collider*(GameObject*)> make;  // builds the collider on an object at the origin
    Vec3 query;
    Vec3 expected;  // == query for points inside
    // Not read when expected equals query, which is why those rows carry 0.
    float tolerance;
};
void PrintTo(const ClosestCase& c, std::ostream* os) { *os << c.label; }

class ClosestPointTest : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(ClosestPointTest, NearestPointOfTheShape) {
    const ClosestCase& c = GetParam();
    FrameHarness h;
    Collider* collider = c.make(h.Create("Shape"));
    const Vec3 nearest = collider->ClosestPoint(c.query);
    // Inside rows demand exact equality: a round trip through local space that shifted the point
    // slightly would fail.
    if (c.expected == c.query) EXPECT_EQ(nearest, c.query);  // inside: the very point
    else EXPECT_TRUE(Near(nearest, c.expected, c.tolerance));
}

Collider* Box(GameObject* go) {
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize({2, 2, 2});
    return b;
}
// Turned 45 degrees, the 2 m box points an upright edge along +x at distance √2, which is the 2 *
// kDiagonal in the table.
Collider* TurnedBox(GameObject* go) {
    go->transform().SetRotation(Quat::Euler(0, 45, 0));
    return Box(go);
}
// Scale applies to the centre offset as well as the size: x runs from 0 to 1 locally and 0 to 2 in
// the world, so a query at x = 5 lands on 2.
Collider* StretchedOffsetBox(GameObject* go) {  // node scale 2 on x, box 1 m wide centred 0.5 m out
    go->transform().SetLocalScale({2, 1, 1});
    auto* b = go->AddComponent<BoxCollider>();
    b->SetCenter({0.5f, 0, 0});
    return b;
}
// From the centre (0, 1, 0), the query (3, 4, 0) is offset by (3, 3, 0); cut to radius 1 that is
// (0.707, 0.707, 0), so the answer has y = 1.707.
Collider* ScaledSphere(GameObject* go) {  // radius 0.5 at (0, 1, 0), scale 2: radius 1
    go->transform().SetPosition({0, 1, 0});
    go->transform().SetLocalScale({2, 2, 2});
    return go->AddComponent<SphereCollider>();
}
// The cap centres lie at y = ±0.5, as the height of 2 includes both caps. For the query (1, 1, 0)
// the offset from the upper one is (1, 0.5, 0), length 1.118; scaled to 0.5 it is (0.447, 0.224,
// 0), giving y = 0.724.
Collider* UprightCapsule(GameObject* go) { return go->AddComponent<CapsuleCollider>(); }  // r 0.5, h 2, y
Collider* SidewaysCapsule(GameObject* go) {
    auto* c = go->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x, so its tips are at x = ±1 and its side is 0.5 above
    // the axis.
    c->SetDirection(0);
    return c;
}
Collider* ConvexCube(GameObject* go) {
    std::vector<Vec3> v;
    std::vector<int> t;
    UnitCubeMesh(v, t);
    auto* m = go->AddComponent<MeshCollider>();
    m->SetConvex(true);
    m->SetMesh(v, t);
    return m;
}
// Two triangles form a 2 m square at y = 0. It has no volume, so the rows query only from above
// and past an edge, where (4, 1, 0) clamps to (1, 0, 0).
Collider* FlatMesh(GameObject* go) {
    auto* m = go->AddComponent<MeshCollider>();
    m->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    return m;
}

const float kExact = 1e-4f;
const float kDiagonal = 0.70710678f;

// The convex mesh's outside row allows 2e-3, looser than the other shapes.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosestPointTest,
    ::testing::Values(ClosestCase{"BoxFace", Box, {5, 0.3f, 0}, {1, 0.3f, 0}, kExact},
                      ClosestCase{"BoxEdge", Box, {5, 5, 0}, {1, 1, 0}, kExact},
                      ClosestCase{"BoxCorner", Box, {-3, -4, 6}, {-1, -1, 1}, kExact},
                      ClosestCase{"BoxInside", Box, {0.3f, 0.2f, -0.1f}, {0.3f, 0.2f, -0.1f}, 0},
                      ClosestCase{"BoxOnFace", Box, {1, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, 0},
                      ClosestCase{"TurnedBoxEdge", TurnedBox, {5, 0, 0}, {2 * kDiagonal, 0, 0}, kExact},
                      ClosestCase{"StretchedOffsetBox", StretchedOffsetBox, {5, 0, 0}, {2, 0, 0}, kExact},
                      ClosestCase{"StretchedOffsetBoxInside", StretchedOffsetBox, {0.1f, 0, 0}, {0.1f, 0, 0}, 0},
                      ClosestCase{"SphereAbove", ScaledSphere, {0, 5, 0}, {0, 2, 0}, kExact},
                      ClosestCase{"SphereDiagonal", ScaledSphere, {3, 4, 0}, {kDiagonal, 1 + kDiagonal, 0}, kExact},
                      ClosestCase{"SphereInside", ScaledSphere, {0, 1.5f, 0.2f}, {0, 1.5f, 0.2f}, 0},
                      ClosestCase{"CapsuleSide", UprightCapsule, {3, 0.2f, 0}, {0.5f, 0.2f, 0}, kExact},
                      ClosestCase{"CapsuleTip", UprightCapsule, {0, 5, 0}, {0, 1, 0}, kExact},
                      ClosestCase{"CapsuleCap", UprightCapsule, {1, 1, 0}, {0.4472136f, 0.7236068f, 0}, kExact},
                      ClosestCase{"CapsuleInside", UprightCapsule, {0.1f, 0.9f, 0}, {0.1f, 0.9f, 0}, 0},
                      ClosestCase{"SidewaysCapsuleAbove", SidewaysCapsule, {0.3f, 3, 0}, {0.3f, 0.5f, 0}, kExact},
                      ClosestCase{"SidewaysCapsuleEnd", SidewaysCapsule, {5, 0, 0}, {1, 0, 0}, kExact},
                      ClosestCase{"ConvexMeshFace", ConvexCube, {2, 0.1f, 0}, {0.5f, 0.1f, 0}, 2e-3f},
                      ClosestCase{"ConvexMeshInside", ConvexCube, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 0},
                      ClosestCase{"FlatMeshAbove", FlatMesh, {0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}, kExact},
                      ClosestCase{"FlatMeshBeyondEdge", FlatMesh, {4, 1, 0}, {1, 0, 0}, kExact}),
    [](const ::testing::TestParamInfo<ClosestCase>& info) { return std::string(info.param.label); });

TEST(ColliderBoundsTest, BoundsFollowTheNodePoseAndScale) {
    FrameHarness h;
    GameObject* go = h.Create("Box");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetRotation(Quat::Euler(0, 90, 0));
    go->transform().SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    // Scale makes the box 2 x 1 x 3 along its own axes; the quarter turn swaps x and z to 3 x 1 x
    // 2, and the extents are half of that.
    box->SetSize({1, 1, 3});
    const Bounds b = box->bounds();
    EXPECT_TRUE(Near(b.center, {1, 2, 3}, kExact));
    EXPECT_TRUE(Near(b.extents, {1.5f, 0.5f, 1}, kExact));  // x and z swap under the turn

    auto* capsule = h.Create("Capsule")->AddComponent<CapsuleCollider>();
    // Half of the default 2 m height on y, and the 0.5 radius on x and z.
    EXPECT_TRUE(Near(capsule->bounds().extents, {0.5f, 1, 0.5f}, kExact));
}

}  // namespace
