/*
 * Checks the built-in Face mesh, a slightly bulging square plate whose blend shapes are
 * expressions. FaceShapeTest samples each shape's offsets at chosen points and asks for a
 * direction and a least distance, while the rim must stay still. A test without a fixture checks
 * the grid, bounds, normals and winding of the plate at rest. FaceBakeTest then sets weights on a
 * SkinnedMeshRenderer and compares the baked mesh with the sum worked out in the test, and the
 * last test reaches the mesh through a template.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/bindings/BindingsFixture.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

// A point on the plate and how far one component of its offset must go there (signed: a
// negative minimum means at least that far the other way).
struct Probe {
    Vec2 at;
    int axis;  // 0 x, 1 y, 2 z
    float atLeast;
};

struct FaceShapeCase {
    // Must match the shape's position in the mesh, as weights are set by index.
    int index;
    const char* name;
    std::vector<Probe> probes;  // what makes the expression read as itself
};

// The rows differ where the expressions do. At (0.03, -0.05) Smile must rise by at least 0.015 and
// Sad must drop by as much. Cry drops there too, but must also move back in z at (0, -0.06).
const FaceShapeCase kFaceShapes[] = {
    {0, "Smile", {{{0.03f, -0.05f}, 1, 0.015f}, {{-0.03f, -0.05f}, 1, 0.015f}}},
    {1, "Laugh", {{{0.03f, -0.05f}, 1, 0.015f}, {{0, -0.06f}, 2, -0.012f}}},
    {2, "Shock", {{{0, -0.06f}, 2, -0.02f}, {{0, -0.06f}, 1, -0.012f}, {{0.04f, 0.04f}, 1, 0.015f}}},
    {3, "Angry", {{{0.02f, 0.04f}, 1, -0.015f}, {{-0.02f, 0.04f}, 1, -0.015f}}},
    {4, "Sad", {{{0.03f, -0.05f}, 1, -0.015f}, {{0.02f, 0.04f}, 1, 0.012f}}},
    {5, "Cry", {{{0.03f, -0.05f}, 1, -0.015f}, {{0, -0.06f}, 2, -0.01f}}},
    {6, "Afraid", {{{0.03f, 0.04f}, 1, 0.015f}, {{0.04f, -0.05f}, 0, 0.01f}, {{-0.04f, -0.05f}, 0, -0.01f}}},
};

void PrintTo(const FaceShapeCase& c, std::ostream* os) { *os << c.name; }

// The vertex of the plate nearest to `at` (the plate lies in x and y).
int Nearest(const Mesh& mesh, Vec2 at) {
    // Probe points need not fall on a vertex, so the closest one stands for them. Squared
    // distances are enough to compare, and on a tie the lower index is kept. The start value is
    // far above any distance on the plate, so the first vertex always replaces it.
    int best = 0;
    float bestDistance = 1e9f;
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Vec3 v = mesh.vertices()[i];
        const float d = (v.x - at.x) * (v.x - at.x) + (v.y - at.y) * (v.y - at.y);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

// A vertex is on the rim when either coordinate reaches half the plate's size. The margin of 1e-4
// allows for rounding in the positions.
bool OnRim(Vec3 v) {
    const float half = PrimitiveMeshes::kFaceSize / 2 - 1e-4f;
    return std::abs(v.x) > half || std::abs(v.y) > half;
}

class FaceShapeTest : public ::testing::TestWithParam<FaceShapeCase> {
protected:
    std::shared_ptr<Mesh> mesh = PrimitiveMeshes::Make("Face");
};

TEST_P(FaceShapeTest, SitsAtItsIndexAndMovesItsFeaturesButNotTheRim) {
    const FaceShapeCase& c = GetParam();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetBlendShapeIndex(c.name), c.index);
    const Mesh::BlendShape* shape = mesh->GetBlendShape(c.index);
    ASSERT_NE(shape, nullptr);
    // Offsets are stored by vertex number, so both arrays must be as long as the vertex list
    // before the loops index them.
    ASSERT_EQ(static_cast<int>(shape->deltaVertices.size()), mesh->vertexCount());
    ASSERT_EQ(static_cast<int>(shape->deltaNormals.size()), mesh->vertexCount()) << "normals follow the shape";

    float largest = 0, largestNormal = 0;
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        largest = std::max(largest, shape->deltaVertices[i].Magnitude());
        largestNormal = std::max(largestNormal, shape->deltaNormals[i].Magnitude());
        // The outline must be the same under every expression, so that the plate's edge does not
        // shift when a weight changes.
        if (OnRim(mesh->vertices()[i])) {
            ASSERT_EQ(shape->deltaVertices[i], Vec3::zero()) << "rim vertex " << i;
        }
    }
    EXPECT_GE(largest, 0.02f) << "a visible move is a couple of centimetres";
    // With unchanged normals the moved surface would still be lit like the resting face.
    EXPECT_GT(largestNormal, 0.1f);

    for (const Probe& p : c.probes) {
        const Vec3 delta = shape->deltaVertices[Nearest(*mesh, p.at)];
        SCOPED_TRACE("at " + std::to_string(p.at.x) + ", " + std::to_string(p.at.y) + " delta " + delta.ToString());
        // The sign picks the comparison. For -0.015 an offset of -0.02 passes and -0.01 fails; for
        // 0.015 it is the other way up.
        if (p.atLeast > 0) {
            EXPECT_GE(delta[p.axis], p.atLeast);
        } else {
            EXPECT_LE(delta[p.axis], p.atLeast);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Face, FaceShapeTest, ::testing::ValuesIn(kFaceShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaceMesh, IsAPlateFacingForwardWithOneShapePerExpression) {
    auto mesh = PrimitiveMeshes::Make("Face");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->blendShapeCount(), PrimitiveMeshes::kFaceShapeCount);
    // A row of cells has one more vertex than it has cells: 4 cells would need 5, and the whole
    // grid 25. The exact count also shows that neighbouring cells share their vertices.
    constexpr int kSide = PrimitiveMeshes::kFaceCells + 1;
    EXPECT_EQ(mesh->vertexCount(), kSide * kSide);
    EXPECT_NEAR(mesh->bounds().size().x, PrimitiveMeshes::kFaceSize, 1e-5f);
    EXPECT_NEAR(mesh->bounds().size().y, PrimitiveMeshes::kFaceSize, 1e-5f);
    // The plate starts at z 0 and bulges toward positive z, its front.
    EXPECT_NEAR(mesh->bounds().max().z, PrimitiveMeshes::kFaceBulge, 1e-5f);
    EXPECT_NEAR(mesh->bounds().min().z, 0, 1e-5f);
    ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());

    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    ASSERT_EQ(n.size(), v.size());
    for (size_t i = 0; i < n.size(); ++i) {
        ASSERT_NEAR(n[i].Magnitude(), 1.0f, 1e-4f) << "normal " << i;
        // For a unit normal, a z above 0.9 means it leans less than about 26 degrees from straight
        // ahead.
        ASSERT_GT(n[i].z, 0.9f) << "normal " << i << " turns away from the front";
    }
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges from the first corner points to the side from which the
        // winding runs counter-clockwise. Corners (0,0), (1,0), (0,1) give a z of 1; swapping the
        // last two gives -1. A triangle without area gives 0 and fails as well.
        const Vec3 face = Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(face.z, 0.0f) << "triangle " << i / 3 << " faces backward";
    }
}

// Through the renderer that shows it: a weight moves every vertex by that share of its offset.
class FaceBakeTest : public BindingsTest {
protected:
    // Members are initialised before this body runs, so the mesh exists here although it is
    // declared further down.
    FaceBakeTest() {
        GameObject* object = h.Create("Face");
        renderer = object->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
    }
    std::shared_ptr<Mesh> mesh = PrimitiveMeshes::Make("Face");
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(FaceBakeTest, AWeightMovesTheVerticesAndNormalsByItsShareOfTheShape) {
    const Mesh::BlendShape& shock = *mesh->GetBlendShape(PrimitiveMeshes::kShock);
    const Mesh::BlendShape& sad = *mesh->GetBlendShape(PrimitiveMeshes::kSad);
    struct Weights {
        float shock, sad;
    };
    // Weights are percentages. The rows cover a full shape, half of one, two shapes added
    // together, and a return to zero on the same renderer, which shows that nothing is left over
    // from earlier rounds.
    for (const Weights w : {Weights{100, 0}, Weights{50, 0}, Weights{100, 100}, Weights{0, 0}}) {
        SCOPED_TRACE("Shock " + std::to_string(w.shock) + ", Sad " + std::to_string(w.sad));
        renderer->SetBlendShapeWeight(PrimitiveMeshes::kShock, w.shock);
        renderer->SetBlendShapeWeight(PrimitiveMeshes::kSad, w.sad);
        Mesh baked;
        renderer->BakeMesh(baked);
        ASSERT_EQ(baked.vertexCount(), mesh->vertexCount());
        for (int i = 0; i < mesh->vertexCount(); ++i) {
            // Each shape adds its offset times weight / 100: at weight 50 an offset of -0.02 moves
            // the vertex by -0.01.
            const Vec3 expected =
                mesh->vertices()[i] + shock.deltaVertices[i] * (w.shock / 100) + sad.deltaVertices[i] * (w.sad / 100);
            ASSERT_LT(Vec3::Distance(baked.vertices()[i], expected), 1e-6f) << "vertex " << i;
            // Normals are compared only in the rows without Sad. The weighted offset is added
            // first and the sum normalised afterwards, because the sum need not have length 1.
            if (w.sad == 0) {
                const Vec3 normal = (mesh->normals()[i] + shock.deltaNormals[i] * (w.shock / 100)).Normalized();
                ASSERT_LT(Vec3::Distance(baked.normals()[i], normal), 1e-5f) << "normal " << i;
            }
        }
    }
}

// At full weight the stored normal offsets must lead to the same normals that RecalculateNormals
// derives from the moved triangles. The recalculation works on a copy, so that the baked normals
// remain for the comparison.
TEST_F(FaceBakeTest, TheFullShapeHasTheNormalsOfTheMovedSurface) {
    renderer->SetBlendShapeWeight(PrimitiveMeshes::kShock, 100);
    Mesh baked;
    renderer->BakeMesh(baked);
    Mesh recalculated = baked;
    recalculated.RecalculateNormals();
    for (int i = 0; i < baked.vertexCount(); ++i)
        ASSERT_LT(Vec3::Distance(baked.normals()[i], recalculated.normals()[i]), 1e-4f) << "normal " << i;
}

// The fixture above hands the mesh to the renderer directly; here the name "Face" in a template
// has to lead to it. The capture spans the whole test, so a warning from setting the weight would
// also be caught.
TEST_F(BindingsTest, ATemplateNamesTheFaceMeshAndItsShapesAreThere) {
    LogCapture capture;
    GameObject* face = Build(R"({"name": "Face", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Face"}]})");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    auto* renderer = face->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sharedMesh(), nullptr);
    EXPECT_EQ(renderer->sharedMesh()->GetBlendShapeIndex("Afraid"), PrimitiveMeshes::kAfraid);
    renderer->SetBlendShapeWeight(PrimitiveMeshes::kAfraid, 100);
    EXPECT_EQ(renderer->GetBlendShapeWeight(PrimitiveMeshes::kAfraid), 100);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

}  // namespace
