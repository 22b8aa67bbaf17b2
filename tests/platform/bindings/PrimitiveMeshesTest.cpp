/*
 * Checks the engine's generated meshes against a table of expected counts and extents. One
 * parameterised test makes each shape, by built-in name or through a function that asks for a
 * size, then walks its vertices and triangles to see that normals and winding agree. Separate
 * tests cover the column's rows, the names Make accepts and the sharing of a mesh between loads.
 */
#include <cmath>
#include <memory>
#include <string>

#include "platform/bindings/BindingsFixture.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/render/Mesh.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int vertices;
    int triangles;
    Vec3 min, max;
    bool closed;                  // a solid around its centre (or axis), so every normal points away from it
    const char* label = nullptr;  // a size asked for in code: the test's name
    Mesh (*sized)() = nullptr;    // that size; none: the built-in by name
};

// The counts are written as the grid they fit. A sphere of 24 slices has 25 vertices in each of 17
// rows, as the seam is stored twice; its 16 bands give 2 * 24 * 16 triangles less 24 at each pole,
// so 2 * 24 * 15 = 720. CapsuleAllCaps asks for height 0.6 with radius 0.5, but the caps alone
// need 1, so it comes out as that sphere.
const Shape kShapes[] = {
    {"Cube", 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", 17 * 25, 2 * 24 * 15, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Capsule", 18 * 25, 2 * 24 * 16, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"Cylinder", 2 * 25 + 2 * 25, 4 * 24, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"Plane", 121, 200, {-5, 0, -5}, {5, 0, 5}, false},
    {"Quad", 4, 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    {"Cube",
     24,
     12,
     {-0.75f, -0.5f, -1},
     {0.75f, 0.5f, 1},
     true,
     "Cube1x1_5x2",
     [] {
         return PrimitiveMeshes::Cube({1.5f, 1, 2});
     }},
    {"Capsule",
     18 * 25,
     2 * 24 * 16,
     {-0.4f, -1.5f, -0.4f},
     {0.4f, 1.5f, 0.4f},
     true,
     "Capsule3x0_4",
     [] { return PrimitiveMeshes::Capsule(3, 0.4f); }},
    {"Capsule",
     17 * 25,
     2 * 24 * 15,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     "CapsuleAllCaps",
     [] { return PrimitiveMeshes::Capsule(0.6f, 0.5f); }},
    {"Plane", 121, 200, {-15, 0, -10}, {15, 0, 10}, false, "Plane30x20", [] { return PrimitiveMeshes::Plane(30, 20); }},
    {"Column",
     4 * 9 * 2 + 4,
     4 * 8 * 2 + 2,
     {-0.25f, 0, -0.25f},
     {0.25f, 2.4f, 0.25f},
     true,
     "Column8Slices",
     [] {
         // Four sides with 9 rows of 2 vertices, plus 4 for the top face, make 76; the base at y =
         // 0 has no face.
         return PrimitiveMeshes::Column({0.5f, 2.4f, 0.5f}, 8);
     }},
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class PrimitiveMeshesTest : public ::testing::TestWithParam<Shape> {};

bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }

TEST_P(PrimitiveMeshesTest, HasItsCountsExtentsAndOutwardNormals) {
    const Shape& s = GetParam();
    auto mesh = s.sized ? std::make_shared<Mesh>(s.sized()) : PrimitiveMeshes::Make(s.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, s.name);
    EXPECT_EQ(mesh->vertexCount(), s.vertices);
    EXPECT_EQ(static_cast<int>(mesh->triangles().size()), 3 * s.triangles);
    // Stops here if the sizes differ, because the loops below index normals and uv by vertex.
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
    EXPECT_TRUE(Near(mesh->bounds().min(), s.min)) << mesh->bounds().min().ToString();
    EXPECT_TRUE(Near(mesh->bounds().max(), s.max)) << mesh->bounds().max().ToString();

    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    for (size_t i = 0; i < v.size(); ++i) {
        ASSERT_NEAR(n[i].Magnitude(), 1.0f, 1e-4f) << "normal " << i;
        if (s.closed) {
            // Flat shapes are left out because they lie in a plane through the origin, where this
            // product is 0.
            ASSERT_GT(Vec3::Dot(n[i], v[i]), 0.0f) << "normal " << i << " points inward";
        }
        ASSERT_GE(mesh->uv()[i].x, 0.0f);
        ASSERT_LE(mesh->uv()[i].y, 1.0f);
    }
    // Winding: each triangle's face (the engine's way round) agrees with its corners' normals.
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vec3 face = Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The length is twice the triangle's area; at zero area there is no direction to compare
        // with the normals.
        ASSERT_GT(face.Magnitude(), 1e-7f) << "triangle " << i / 3 << " is degenerate";
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Vec3::Dot(face, n[t[i + k]]), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, PrimitiveMeshesTest, ::testing::ValuesIn(kShapes), [](const auto& info) {
    // Cube, Capsule and Plane appear more than once and gtest needs distinct test names, so the
    // sized ones supply a label.
    return std::string(info.param.label ? info.param.label : info.param.name);
});

// A skin over two bones bends the column only where it has rows of vertices to move.
TEST(PrimitiveMeshColumn, HasARowOfVerticesAtEverySliceOnEverySide) {
    const Mesh column = PrimitiveMeshes::Column({0.5f, 2.4f, 0.5f}, 8);
    for (int slice = 0; slice <= 8; ++slice) {
        const float y = 0.3f * static_cast<float>(slice);
        int onRow = 0;
        for (const Vec3& v : column.vertices())
            if (std::fabs(v.y - y) < 1e-4f) ++onRow;
        // A row has 2 vertices on each of 4 sides; at y = 2.4 the top face adds its own 4, making
        // 12.
        EXPECT_EQ(onRow, slice == 8 ? 8 + 4 : 8) << "at y = " << y;
    }
}

TEST(PrimitiveMeshNames, EveryNameMakesItsShapeAndNoOtherNameDoes) {
    for (std::string_view name : PrimitiveMeshes::Names()) EXPECT_NE(PrimitiveMeshes::Make(name), nullptr) << name;
    EXPECT_EQ(PrimitiveMeshes::Make("cube"), nullptr);
    EXPECT_EQ(PrimitiveMeshes::Make(""), nullptr);
}

using BuiltInMeshAssetTest = BindingsTest;

TEST_F(BuiltInMeshAssetTest, LoadsByNameAndIsSharedBetweenLoads) {
    auto first = Resources::LoadAsset<Mesh>("Capsule");
    auto second = Resources::LoadAsset<Mesh>("Capsule");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->vertexCount(), 18 * 25);
}

}  // namespace
