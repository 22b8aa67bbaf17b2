/*
 * Checks the faces of the shipped looks by running their expression handlers and reading both the
 * blend shape weights and the baked vertices. A look fades from neutral to its rest expression
 * after it starts, a LookAt event fades it to shock, and after the shock time it fades back. The
 * waits are built from the handler's own constants plus a few frames of slack, and the order of
 * the steps matters because each wait counts from the one before. A last test puts two looks side
 * by side to show that they share a mesh but not their weights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "characters/ExpressionHandler.h"
#include "platform/bindings/PlatformContent.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/content/Resources.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/CharacterFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrimitiveMeshes;
using engine::Vec3;

namespace {

constexpr float kFrame = engine::test::FrameHarness::kFrame;

struct FaceLook {
    const char* look;
    // The expression is the handler's enum value and restShape is an index into the mesh. They are
    // separate numberings, so a row has to give both.
    FacialExpression rest;
    int restShape;  // the built-in Face mesh's shape the look rests on
};

const FaceLook kLooks[] = {
    {"CasualGuy", FacialExpression::Laugh, PrimitiveMeshes::kLaugh},
    {"Worker", FacialExpression::Afraid, PrimitiveMeshes::kAfraid},
};

// googletest finds this by argument-dependent lookup and prints the look's name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const FaceLook& l, std::ostream* os) { *os << l.look; }

// The shipped looks' faces, made from their templates.
class FaceLooksTest : public CharacterTest {
protected:
    FaceLooksTest() : previousRoot_(engine::Resources::ContentRoot()) {
        engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
        auto& registry = engine::ComponentRegistry::Of(h.engine());
        engine::RegisterPlatformContent(registry);
        engine::RegisterRagdollContent(registry);
        MakeScene();
    }
    // The content root outlives the test, so it is put back for whichever test runs next.
    ~FaceLooksTest() override { engine::Resources::SetContentRoot(previousRoot_); }

    // Null means either that the template could not be made or that its root has no
    // ExpressionHandler, and the tests treat both as a failure.
    ExpressionHandler* Spawn(const char* look, Vec3 at) {
        engine::GameObject* root = engine::Resources::Instantiate(
            engine::Resources::Load(std::string("characters/") + look), at, engine::Quat::Identity());
        return root ? root->GetComponent<ExpressionHandler>() : nullptr;
    }

    // How far the face's most moved vertex stands from where it stood in `before`.
    static float LargestMove(const engine::SkinnedMeshRenderer& face, const engine::Mesh& before) {
        engine::Mesh now;
        face.BakeMesh(now);
        float largest = 0;
        // Vertices are paired by index and the walk stops at the shorter mesh, so an empty mesh
        // gives 0. Both meshes should therefore be bakes of the same face.
        for (int i = 0; i < now.vertexCount() && i < before.vertexCount(); ++i)
            largest = std::max(largest, Vec3::Distance(now.vertices()[i], before.vertices()[i]));
        return largest;
    }

private:
    std::filesystem::path previousRoot_;
};

// The parameter is added in a subclass so that FaceLooksTest itself stays usable for plain TEST_F
// cases.
class FaceLookTest : public FaceLooksTest, public ::testing::WithParamInterface<FaceLook> {};

TEST_P(FaceLookTest, RestsOnItsFaceAndAnyHitShocksItForOneAndAHalfSeconds) {
    const FaceLook& l = GetParam();
    LogCapture capture;
    ExpressionHandler* handler = Spawn(l.look, {0, 0, 0});
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->turso, nullptr);
    engine::SkinnedMeshRenderer& face = *handler->turso;
    ASSERT_NE(face.sharedMesh(), nullptr);
    EXPECT_EQ(face.sharedMesh()->name, "Face");
    EXPECT_EQ(handler->startExpression, l.rest);
    bool hasShock = false;
    for (const CharacterExpression& row : handler->expressions) {
        const engine::Mesh::BlendShape* shape = face.sharedMesh()->GetBlendShape(row.index);
        ASSERT_NE(shape, nullptr) << "row " << engine::EnumName(row.expression);
        // A row stores a shape index, and comparing names catches a row that points at a valid but
        // different shape.
        EXPECT_EQ(shape->name, engine::EnumName(row.expression)) << "a row names its own shape";
        hasShock = hasShock || row.expression == FacialExpression::Shock;
    }
    // The loop can only judge rows that exist, so the presence of a shock row needs its own check.
    EXPECT_TRUE(hasShock);
    EXPECT_GE(handler->expressions.size(), 2u);

    // Baked before the first step, while the handler has not started, so it serves as the face
    // without an expression.
    engine::Mesh neutral;
    face.BakeMesh(neutral);
    h.Step();  // Start
    // The two extra frames absorb rounding to whole frames, since the checks below want exactly
    // 100 and 0.
    h.StepSeconds(ExpressionHandler::kFadeSeconds + 2 * kFrame);
    EXPECT_EQ(face.GetBlendShapeWeight(l.restShape), 100);
    EXPECT_EQ(face.GetBlendShapeWeight(PrimitiveMeshes::kShock), 0);
    EXPECT_GE(LargestMove(face, neutral), 0.015f) << "the rest face shows";
    engine::Mesh rest;
    face.BakeMesh(rest);

    // The target is null, so the event names no character, and the face must still react.
    EventManager::HitEvents::LookAt.Raise(nullptr, 2.0f);
    h.Step(3);
    EXPECT_GT(face.GetBlendShapeWeight(PrimitiveMeshes::kShock), 0);
    EXPECT_LT(face.GetBlendShapeWeight(PrimitiveMeshes::kShock), 100) << "a fade, not a jump";
    h.StepSeconds(ExpressionHandler::kFadeSeconds);
    EXPECT_EQ(face.GetBlendShapeWeight(PrimitiveMeshes::kShock), 100);
    EXPECT_EQ(face.GetBlendShapeWeight(l.restShape), 0);
    EXPECT_GE(LargestMove(face, rest), 0.02f) << "the shock shows";

    // Three frames and one fade have passed since the event. Taking them off here, with another
    // 0.1 s, lands at kShockSeconds - 0.1, about 1.4 s into a 1.5 s shock.
    h.StepSeconds(ExpressionHandler::kShockSeconds - ExpressionHandler::kFadeSeconds - 3 * kFrame - 0.1f);
    EXPECT_EQ(face.GetBlendShapeWeight(PrimitiveMeshes::kShock), 100) << "still shocked just before 1.5 s";
    // The first 0.1 s reaches the end of the shock, and the rest covers the fade back with two
    // frames to spare.
    h.StepSeconds(0.1f + ExpressionHandler::kFadeSeconds + 2 * kFrame);
    EXPECT_EQ(face.GetBlendShapeWeight(PrimitiveMeshes::kShock), 0);
    EXPECT_EQ(face.GetBlendShapeWeight(l.restShape), 100);
    EXPECT_LT(LargestMove(face, rest), 1e-5f) << "back to the same rest face";

    EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0)
        << (capture.Lines(LogLevel::Warning).empty() ? "" : capture.Lines(LogLevel::Warning)[0]);
}

INSTANTIATE_TEST_SUITE_P(Looks, FaceLookTest, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.look); });

// Both looks show the one shared Face mesh, each with its own weights.
TEST_F(FaceLooksTest, LooksShareTheFaceMeshButNotTheirWeights) {
    ExpressionHandler* guy = Spawn("CasualGuy", {0, 0, 0});
    ExpressionHandler* worker = Spawn("Worker", {1, 0, 0});
    ASSERT_TRUE(guy && worker && guy->turso && worker->turso);
    // Compares the mesh objects themselves, so two equal copies would fail.
    EXPECT_EQ(guy->turso->sharedMesh(), worker->turso->sharedMesh());
    h.Step();
    h.StepSeconds(ExpressionHandler::kFadeSeconds + 2 * kFrame);
    // Each face is tested for the other's shape as well: a weight kept on the shared mesh would
    // show up on both.
    EXPECT_EQ(guy->turso->GetBlendShapeWeight(PrimitiveMeshes::kLaugh), 100);
    EXPECT_EQ(worker->turso->GetBlendShapeWeight(PrimitiveMeshes::kLaugh), 0);
    EXPECT_EQ(worker->turso->GetBlendShapeWeight(PrimitiveMeshes::kAfraid), 100);
    EXPECT_EQ(guy->turso->GetBlendShapeWeight(PrimitiveMeshes::kAfraid), 0);
}

}  // namespace
