/*
 * Checks building, inverting, multiplying and projecting with 4x4 matrices, mainly by sending
 * known points through them and comparing where they land. The cases fix the conventions other
 * code relies on: column vectors, column-major storage, a left-handed view looking along +z, and
 * clip depth from -1 to 1. They also fix what comes back when a matrix can't be inverted or a
 * projection can't be built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestPrint.h"
#include "platform/math/Matrix4x4.h"

using namespace engine;

namespace {

struct Pose {
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
};

const Pose kPoses[] = {
    {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},          {{-5, 0, 2}, {80, 200, 100}, {2, 0.5f, 3}},
    {{0, 0, 0}, {0, 0, 0}, {0.01f, 0.01f, 0.01f}}, {{100, -50, 7}, {0, 180, 0}, {1, 1, 1}},
    {{3, 3, 3}, {300, 45, 270}, {-1, 1, 1}},       {{0, 1, 0}, {0, 90, 0}, {1, 2, 1}},
};

}  // namespace

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const Pose& p : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(p.position, Quat::Euler(p.euler), p.scale);
        // Both orders are checked, so the result has to be a left and a right inverse.
        EXPECT_TRUE(Matrix4x4::ApproxEqual(m * m.Inverse(), Matrix4x4::Identity())) << p.position.ToString();
        EXPECT_TRUE(Matrix4x4::ApproxEqual(m.Inverse() * m, Matrix4x4::Identity())) << p.position.ToString();
    }
}

TEST(Matrix4x4, InverseHandlesExactZerosOnTheDiagonal) {
    // Cycles the axes (x <- y <- z <- x) and moves: every diagonal entry but w is exactly zero.
    Matrix4x4 cycle;
    // Indices are (row, column). For (1, 2, 3) this gives x = 2 + 4 = 6, y = 3, z = 1. Elimination
    // that took the diagonal as pivot without swapping rows would divide by zero here.
    cycle(0, 1) = 1;
    cycle(1, 2) = 1;
    cycle(2, 0) = 1;
    cycle(0, 3) = 4;
    cycle(3, 3) = 1;
    EXPECT_VEC3_NEAR(cycle.MultiplyPoint({1, 2, 3}), Vec3(6, 3, 1));
    Matrix4x4 inv = cycle.Inverse();
    EXPECT_TRUE(Matrix4x4::ApproxEqual(cycle * inv, Matrix4x4::Identity()));
    EXPECT_VEC3_NEAR(inv.MultiplyPoint({6, 3, 1}), Vec3(1, 2, 3));
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    // Forward (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves to (3, 2, 3).
    // MultiplyVector below leaves out the last step, so it stops at (2, 0, 0).
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(Vec3::forward()), Vec3(3, 2, 3));
    EXPECT_VEC3_NEAR(m.MultiplyPoint(Vec3::forward()), Vec3(3, 2, 3));
    EXPECT_VEC3_NEAR(m.MultiplyVector(Vec3::forward()), Vec3(2, 0, 0));
    EXPECT_EQ(m.GetPosition(), Vec3(1, 2, 3));
    // Column-major storage: the translation sits in the last column, m[12..14].
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m(0, 3), m.m[3 * 4 + 0]);
    for (const Pose& p : kPoses) {
        Quat q = Quat::Euler(p.euler);
        Matrix4x4 t = Matrix4x4::TRS(p.position, q, p.scale);
        Vec3 v{0.3f, -1.2f, 2.5f};
        EXPECT_VEC3_NEAR(t.MultiplyPoint3x4(v), p.position + q * Vec3::Scale(v, p.scale));
    }
}

TEST(Matrix4x4, ProductComposesRightOperandFirst) {
    Matrix4x4 move = Matrix4x4::TRS({5, 0, 0}, Quat::Identity(), Vec3::one());
    Matrix4x4 turn = Matrix4x4::TRS(Vec3::zero(), Quat::Euler(0, 90, 0), Vec3::one());
    // Turning first gives (1, 0, 0), then the move adds 5. In the other order (5, 0, 1) is turned
    // as a whole and ends at (1, 0, -5).
    EXPECT_VEC3_NEAR((move * turn).MultiplyPoint(Vec3::forward()), Vec3(6, 0, 0));
    EXPECT_VEC3_NEAR((turn * move).MultiplyPoint(Vec3::forward()), Vec3(1, 0, -5));
}

TEST(Matrix4x4, PerspectiveMapsViewDepthToOpenGlClipRange) {
    // A 90 degree vertical field of view has half-height 1 at distance 1, and aspect 2 makes the
    // half-width 2, hence the corner (2, 1, 1) below.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 11);
    EXPECT_VEC3_NEAR(p.MultiplyPoint({0, 0, 1}), Vec3(0, 0, -1));
    EXPECT_VEC3_NEAR(p.MultiplyPoint({0, 0, 11}), Vec3(0, 0, 1));
    EXPECT_VEC3_NEAR(p.MultiplyPoint({2, 1, 1}), Vec3(1, 1, -1));  // top-right corner of the near plane
    EXPECT_TRUE(Matrix4x4::ApproxEqual(p * p.Inverse(), Matrix4x4::Identity()));
}

TEST(Matrix4x4, ViewIsInverseOfCameraPoseAndKeepsCameraRightOnScreenRight) {
    Matrix4x4 proj = Matrix4x4::Perspective(90, 2, 0.5f, 100);
    Matrix4x4 view = Matrix4x4::TRS(Vec3::zero(), Quat::Euler(0, 90, 0), Vec3::one()).Inverse();
    // The camera faces +x, so its right is -z: a point ahead and to that side lands right of centre.
    Vec3 ndc = (proj * view).MultiplyPoint({5, 0, -5});
    // In view space the point is 5 to the right and 5 ahead; 5 / (5 * aspect 2) = 0.5.
    EXPECT_NEAR(ndc.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    Vec3 above = (proj * view).MultiplyPoint({5, 2, 0});
    EXPECT_GT(above.y, 0.0f);
}

TEST(Matrix4x4, ApproxEqualNeverAcceptsNaN) {
    Matrix4x4 broken = Matrix4x4::Identity();
    // Comparisons with NaN are false, so a check that only looks for a difference above the
    // tolerance would let it through.
    broken.m[5] = std::nanf("");
    EXPECT_FALSE(Matrix4x4::ApproxEqual(broken, Matrix4x4::Identity()));
    EXPECT_FALSE(Vec3::ApproxEqual({std::nanf(""), 0, 0}, Vec3::zero()));
    EXPECT_FALSE(Quat::ApproxEqual({0, 0, 0, std::nanf("")}, Quat::Identity()));
}

TEST(Matrix4x4, UnusableInputGivesDocumentedFallbacks) {
    // Zero scale on y makes the determinant zero, and Inverse then returns the default matrix.
    // Below, aspect 0 and equal near and far planes would each divide by zero, so Perspective
    // returns identity.
    Matrix4x4 flat = Matrix4x4::TRS(Vec3::zero(), Quat::Identity(), {1, 0, 1});
    EXPECT_TRUE(Matrix4x4::ApproxEqual(flat.Inverse(), Matrix4x4{}));
    EXPECT_TRUE(Matrix4x4::ApproxEqual(Matrix4x4::Perspective(60, 0, 0.1f, 10), Matrix4x4::Identity()));
    EXPECT_TRUE(Matrix4x4::ApproxEqual(Matrix4x4::Perspective(60, 1, 5, 5), Matrix4x4::Identity()));
}
