/*
 * Checks skinning and blend shapes by baking a renderer into a plain mesh and comparing its
 * vertices with values worked out by hand. One fixture builds a two-bone arm, the other a face
 * with blend shapes and no bones. Tests pose bones or set weights first and bake afterwards,
 * leaving the shared mesh as it was.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

// A two-bone arm: a root bone at the origin and a forearm bone at (0, 1, 0); vertex 0 follows
// the root, vertex 1 the forearm, vertex 2 both halves.
class SkinnedArm : public ::testing::Test {
protected:
    void SetUp() override {
        body = h.Create("Body");
        root = h.Create("Root", &body->transform());
        forearm = h.Create("Forearm", &root->transform());
        forearm->transform().SetLocalPosition({0, 1, 0});
        mesh = std::make_shared<Mesh>("Arm");
        mesh->SetVertices({{0, 0, 1}, {1, 1, 0}, {1, 1, 0}});
        mesh->SetTriangles({0, 1, 2});
        mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}});
        // One entry per vertex; the bone numbers are positions in the list given to SetBones
        // below, so reordering that list would attach vertices to the wrong bones.
        mesh->SetBoneWeights({BoneWeight::Single(0), BoneWeight::Single(1), BoneWeight::Pair(0, 0.5f, 1, 0.5f)});
        skin = body->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(mesh);
        skin->SetBones({&root->transform(), &forearm->transform()});
        skin->SetRootBone(&root->transform());
        // Comes last because it records where the bones stand now as the rest pose. The forearm is
        // at (0, 1, 0), so vertex 1 at (1, 1, 0) is held as (1, 0, 0) from that bone.
        skin->RecalculateBindPoses();
    }

    test::FrameHarness h;
    GameObject* body = nullptr;
    GameObject* root = nullptr;
    GameObject* forearm = nullptr;
    std::shared_ptr<Mesh> mesh;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedArm, BindPoseBakesTheMeshAsAuthored) {
    Mesh baked;
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[i], mesh->vertices()[i]));
    EXPECT_EQ(baked.triangles(), mesh->triangles());
    EXPECT_EQ(baked.uv().size(), 3u);
}

TEST_F(SkinnedArm, BoneTurned90DegreesMovesItsVertexAsHandComputed) {
    // Yaw 90° turns +x into -z: the forearm's vertex, 1 m along +x from the bone, ends 1 m
    // along -z from it; the half-and-half vertex lands midway between the two bone results.
    forearm->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    Mesh baked;
    skin->BakeMesh(baked);
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[0], {0, 0, 1}));
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[1], {0, 1, -1})) << baked.vertices()[1].ToString();
    // The root half stays at (1, 1, 0) and the forearm half goes to (0, 1, -1); their midpoint is
    // (0.5, 1, -0.5).
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[2], {0.5f, 1, -0.5f})) << baked.vertices()[2].ToString();
}

TEST_F(SkinnedArm, BakeIsInTheFrameOfTheRenderersPositionAndRotation) {
    // The bones are descendants of the body, so they are carried along with the renderer.
    body->transform().SetPosition({10, 0, 0});
    body->transform().SetRotation(Quat::Euler(0, 90, 0));
    Mesh baked;
    skin->BakeMesh(baked);
    // Everything moved together, so relative to the renderer nothing changed.
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[1], {1, 1, 0})) << baked.vertices()[1].ToString();
}

TEST_F(SkinnedArm, DestroyedBoneReadsNullAndItsWeightsAreLeftOut) {
    h.world().Destroy(forearm);
    h.Step();
    // The slot stays in the list as null, so the other bone indices keep their meaning.
    EXPECT_EQ(skin->bones()[1], nullptr);
    LogCapture capture;
    Mesh baked;
    skin->BakeMesh(baked);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    // The root's 0.5 share alone would give (0.5, 0.5, 0); the expected (1, 1, 0) means the
    // remaining weight counts as the whole.
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[2], {1, 1, 0})) << "only the root half is left";
}

class BlendShapes : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = std::make_shared<Mesh>("Face");
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}});
        // Smile moves vertex 0 only, while Shock moves both vertices, so the bake test can tell
        // the two shapes apart.
        mesh->AddBlendShape("Smile", {{0, 1, 0}, {0, 0, 0}});
        mesh->AddBlendShape("Shock", {{0, 0, 2}, {0, 0, 2}});
        face = h.Create("Face")->AddComponent<SkinnedMeshRenderer>();
        face->SetSharedMesh(mesh);
    }
    test::FrameHarness h;
    std::shared_ptr<Mesh> mesh;
    SkinnedMeshRenderer* face = nullptr;
};

TEST_F(BlendShapes, WeightIsClampedTo0Through100) {
    struct Case {
        float set, read;
    };
    // The weight carries over between cases: -5 follows a reading of 100, so reading 0 shows that
    // the value is clamped and written, not ignored.
    for (Case c : {Case{50, 50}, Case{100, 100}, Case{130, 100}, Case{-5, 0}, Case{0, 0}}) {
        face->SetBlendShapeWeight(1, c.set);
        EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), c.read) << "set " << c.set;
    }
}

TEST_F(BlendShapes, BakeMovesVerticesByDeltaTimesWeightOver100) {
    face->SetBlendShapeWeight(0, 50);
    face->SetBlendShapeWeight(1, 25);
    Mesh baked;
    face->BakeMesh(baked);
    // Shapes add up: (0, 1, 0) × 0.5 + (0, 0, 2) × 0.25 = (0, 0.5, 0.5). Vertex 1 gets only the
    // second term, on top of its own x = 1.
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[0], {0, 0.5f, 0.5f})) << baked.vertices()[0].ToString();
    EXPECT_TRUE(Vec3::ApproxEqual(baked.vertices()[1], {1, 0, 0.5f})) << baked.vertices()[1].ToString();
    EXPECT_EQ(mesh->vertices()[0], Vec3::zero()) << "the shared mesh is untouched";
}

TEST_F(BlendShapes, UnknownIndexReadsZeroWritesNothingAndWarnsOnce) {
    LogCapture capture;
    // The mesh has shapes 0 and 1 only. The warning is counted after two writes and a read, so
    // neither the repeat nor the read adds another.
    face->SetBlendShapeWeight(7, 100);
    face->SetBlendShapeWeight(7, 100);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(7), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
