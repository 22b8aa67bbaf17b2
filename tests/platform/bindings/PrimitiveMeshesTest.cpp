#include <cmath>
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
    bool closed;  // a solid around its centre, so every normal points away from it
};

const Shape kShapes[] = {
    {"Cube", 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", 17 * 25, 2 * 24 * 15, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Capsule", 18 * 25, 2 * 24 * 16, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"Cylinder", 2 * 25 + 2 * 25, 4 * 24, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"Plane", 121, 200, {-5, 0, -5}, {5, 0, 5}, false},
    {"Quad", 4, 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class PrimitiveMeshesTest : public ::testing::TestWithParam<Shape> {};

bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }

TEST_P(PrimitiveMeshesTest, HasItsCountsExtentsAndOutwardNormals) {
    const Shape& s = GetParam();
    auto mesh = PrimitiveMeshes::Make(s.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, s.name);
    EXPECT_EQ(mesh->vertexCount(), s.vertices);
    EXPECT_EQ(static_cast<int>(mesh->triangles().size()), 3 * s.triangles);
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
    EXPECT_TRUE(Near(mesh->bounds().min(), s.min)) << mesh->bounds().min().ToString();
    EXPECT_TRUE(Near(mesh->bounds().max(), s.max)) << mesh->bounds().max().ToString();

    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    for (size_t i = 0; i < v.size(); ++i) {
        ASSERT_NEAR(n[i].Magnitude(), 1.0f, 1e-4f) << "normal " << i;
        if (s.closed) {
            ASSERT_GT(Vec3::Dot(n[i], v[i]), 0.0f) << "normal " << i << " points inward";
        }
        ASSERT_GE(mesh->uv()[i].x, 0.0f);
        ASSERT_LE(mesh->uv()[i].y, 1.0f);
    }
    // Winding: each triangle's face (the engine's way round) agrees with its corners' normals.
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vec3 face = Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(face.Magnitude(), 1e-7f) << "triangle " << i / 3 << " is degenerate";
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Vec3::Dot(face, n[t[i + k]]), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, PrimitiveMeshesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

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
