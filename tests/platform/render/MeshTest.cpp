/*
 * Checks a mesh's computed normals, bounds, list validation and blend shapes on tiny geometry
 * worked out by hand. Triangles are checked against the vertices already present, so vertices are
 * set first. A refused call logs an error and leaves the earlier lists as they were.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

struct NormalCase {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    Vec3 expected;  // every vertex's normal
};

class RecalculateNormals : public ::testing::TestWithParam<NormalCase> {};

TEST_P(RecalculateNormals, GivesTheFaceNormalOfTheWinding) {
    const NormalCase& c = GetParam();
    Mesh mesh("tri");
    mesh.SetVertices(c.vertices);
    mesh.SetTriangles(c.triangles);
    mesh.RecalculateNormals();
    // Without this an empty normal list would pass the loop below unchecked.
    ASSERT_EQ(mesh.normals().size(), c.vertices.size());
    for (const Vec3& n : mesh.normals()) EXPECT_TRUE(Vec3::ApproxEqual(n, c.expected)) << n.ToString();
}

// Clockwise as seen from the front: a triangle origin → up → right faces a camera at -z.
INSTANTIATE_TEST_SUITE_P(
    Mesh, RecalculateNormals,
    ::testing::Values(NormalCase{"FacingBack", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, {0, 0, -1}},
                      NormalCase{"Reversed", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 2, 1}, {0, 0, 1}},
                      NormalCase{"FloorFacingUp", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}, {0, 1, 0}},
                      NormalCase{"LargeAndOffset", {{5, 2, 3}, {5, 2, 13}, {15, 2, 3}}, {0, 1, 2}, {0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(Mesh, SharedVertexNormalIsTheAreaWeightedAverage) {
    // Two faces meeting at vertex 0: a big floor (area 2) and a small wall (area 0.5).
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Vertex 0 is the only one used by both faces.
    mesh.SetTriangles({0, 1, 2, 0, 3, 4});
    mesh.RecalculateNormals();
    // The edge cross products are (0, 0, 2) × (2, 0, 0) = (0, 4, 0) and (0, 1, 0) × (1, 0, 0) =
    // (0, 0, -1), each as long as twice its face's area. Summing them before normalizing gives the
    // weighting: about (0, 0.97, -0.24), where equal weights would give (0, 0.71, -0.71).
    const Vec3 expected = (Vec3{0, 4, 0} + Vec3{0, 0, -1}).Normalized();
    EXPECT_TRUE(Vec3::ApproxEqual(mesh.normals()[0], expected)) << mesh.normals()[0].ToString();
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh mesh;
    mesh.SetVertices({{-1, 0, 2}, {3, 4, -2}, {0, 1, 0}});
    // Each axis is taken separately: x comes from vertex 0 and z from vertex 1, so the corner need
    // not be a vertex.
    EXPECT_TRUE(Vec3::ApproxEqual(mesh.bounds().min(), {-1, 0, -2}));
    EXPECT_TRUE(Vec3::ApproxEqual(mesh.bounds().max(), {3, 4, 2}));
}

TEST(Mesh, InconsistentListsAreRefusedWithOneErrorAndChangeNothing) {
    Mesh mesh("quad");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    LogCapture capture;
    // Index 3 is past the three vertices, the next list is not a whole triangle, and the one after
    // has a single UV for three vertices.
    mesh.SetTriangles({0, 1, 3});
    mesh.SetTriangles({0, 1});
    mesh.SetUVs({{0, 0}});
    mesh.SetVertices({{0, 0, 0}, {1, 1, 1}});  // triangles use vertex 2
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    EXPECT_TRUE(capture.Contains("Mesh 'quad'"));
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh.vertexCount(), 3);
    EXPECT_TRUE(mesh.uv().empty());
}

TEST(Mesh, BlendShapesAreFoundByNameAndMustFitTheVertices) {
    Mesh mesh("face");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
    // Returns the new shape's index, counted from 0 in the order added.
    EXPECT_EQ(mesh.AddBlendShape("Smile", {{0, 1, 0}, {0, 1, 0}}), 0);
    EXPECT_EQ(mesh.AddBlendShape("Shock", {{0, 0, 1}, {0, 0, 1}}), 1);
    LogCapture capture;
    // A name already taken and a delta list shorter than the vertex list are both refused with -1,
    // and the count stays at 2.
    EXPECT_EQ(mesh.AddBlendShape("Smile", {{0, 0, 0}, {0, 0, 0}}), -1);
    EXPECT_EQ(mesh.AddBlendShape("Short", {{0, 0, 0}}), -1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(mesh.blendShapeCount(), 2);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Shock"), 1);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Cry"), -1);
    EXPECT_EQ(mesh.GetBlendShape(5), nullptr);
}

}  // namespace
}  // namespace engine
