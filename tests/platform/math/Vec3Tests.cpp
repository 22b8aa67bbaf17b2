/*
 * Checks the 3D vector operations, with a shorter pass over the 2D ones. Inputs are mostly chosen
 * so the results come out exact in floating point, which allows plain equality; the tolerance
 * macro or EXPECT_NEAR takes over where roots or trigonometry round. The named directions tie the
 * arithmetic to the left-handed frame, and zero-length vectors are fed in wherever an operation
 * divides by a length.
 */
#include <gtest/gtest.h>

#include "MathTestPrint.h"

using namespace engine;

TEST(Vec3, CrossOfBasisFollowsLeftHandedNames) {
    // Right x up gives forward (+z), and swapping the operands flips the sign, as up x right =
    // back shows.
    struct Case {
        Vec3 a, b, expected;
    } cases[] = {
        {Vec3::right(), Vec3::up(), Vec3::forward()},
        {Vec3::up(), Vec3::forward(), Vec3::right()},
        {Vec3::forward(), Vec3::right(), Vec3::up()},
        {Vec3::up(), Vec3::right(), Vec3::back()},
        {{2, 0, 0}, {0, 3, 0}, {0, 0, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(Vec3::Cross(c.a, c.b), c.expected);
}

TEST(Vec3, MoveTowardsNeverOvershoots) {
    // maxDelta limits the distance travelled, not each axis: from the origin to (3, 4, 0) is 5, so
    // a step of 2.5 goes halfway, to (1.5, 2, 0). The last row starts on its target, where the
    // direction would be 0 / 0.
    struct Case {
        Vec3 current, target;
        float maxDelta;
        Vec3 expected;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},   {{0, 0, 0}, {10, 0, 0}, 10, {10, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, 15, {10, 0, 0}}, {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{1, 1, 1}, {1, 1, 1}, 5, {1, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_VEC3_NEAR(Vec3::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
}

TEST(Vec3, NormalizedLeavesTinyAndZeroVectorsAtZero) {
    EXPECT_EQ(Vec3::zero().Normalized(), Vec3::zero());
    // A length of 1e-6 is below the cutoff and becomes zero, rather than having its noise blown up
    // into a unit direction.
    EXPECT_EQ(Vec3(1e-6f, 0, 0).Normalized(), Vec3::zero());
    EXPECT_VEC3_NEAR(Vec3(0, 3, 4).Normalized(), Vec3(0, 0.6f, 0.8f));
    Vec3 v{0, 0, -7};
    // Normalize changes the vector in place, while Normalized above returns the result.
    v.Normalize();
    EXPECT_EQ(v, Vec3::back());
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).Magnitude(), 7.0f);
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).SqrMagnitude(), 49.0f);
}

TEST(Vec3, AnglesInDegrees) {
    EXPECT_NEAR(Vec3::Angle(Vec3::forward(), Vec3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::forward(), Vec3::back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-3f);
    // A zero vector has no direction; the agreed answer is 0, not NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::zero(), Vec3::right()), 0.0f);
    // The sign is positive when the cross product of the first two arguments points along the
    // axis: forward x right = up gives +90.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::right(), Vec3::forward(), Vec3::up()), -90.0f, 1e-4f);
}

TEST(Vec3, ProjectionReflectionAndClamp) {
    // The target need not be unit length: dot 8 over squared length 4 is 2, and 2 * (0, 2, 0) =
    // (0, 4, 0).
    EXPECT_VEC3_NEAR(Vec3::Project({3, 4, 5}, {0, 2, 0}), Vec3(0, 4, 0));
    EXPECT_EQ(Vec3::Project({3, 4, 5}, Vec3::zero()), Vec3::zero());
    EXPECT_VEC3_NEAR(Vec3::ProjectOnPlane({3, 4, 5}, Vec3::up()), Vec3(3, 0, 5));
    EXPECT_VEC3_NEAR(Vec3::Reflect({1, -1, 0}, Vec3::up()), Vec3(1, 1, 0));
    // Length 5 is cut to 2.5, so each component halves; a vector already under the limit comes
    // back unchanged.
    EXPECT_VEC3_NEAR(Vec3::ClampMagnitude({3, 4, 0}, 2.5f), Vec3(1.5f, 2, 0));
    EXPECT_EQ(Vec3::ClampMagnitude({1, 0, 0}, 5), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3::Min({1, 5, -2}, {3, 0, -1}), Vec3(1, 0, -2));
    EXPECT_EQ(Vec3::Max({1, 5, -2}, {3, 0, -1}), Vec3(3, 5, -1));
    EXPECT_EQ(Vec3::Scale({1, 2, 3}, {4, 5, 6}), Vec3(4, 10, 18));
}

TEST(Vec3, LerpClampsAndLerpUnclampedExtrapolates) {
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vec3(1, 2, 3));
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), Vec3(2, 4, 6));
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, -1.0f), Vec3(0, 0, 0));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 2.0f), Vec3(4, 8, 12));
}

TEST(Vec3, EqualityIsExactAndApproxEqualTakesATolerance) {
    Vec3 a{1, 2, 3};
    // Off by about 1e-5, which the default tolerance accepts and != does not. A difference of 1e-3
    // needs the wider 1e-2.
    Vec3 b{1, 2, 3.00001f};
    EXPECT_NE(a, b);
    EXPECT_TRUE(Vec3::ApproxEqual(a, b));
    EXPECT_FALSE(Vec3::ApproxEqual(a, {1, 2, 3.001f}));
    EXPECT_TRUE(Vec3::ApproxEqual(a, {1, 2, 3.001f}, 1e-2f));
}

TEST(Vec3, OperatorsAndIndexing) {
    Vec3 v{1, 2, 3};
    EXPECT_EQ(v + Vec3(1, 1, 1), Vec3(2, 3, 4));
    EXPECT_EQ(v - Vec3(1, 1, 1), Vec3(0, 1, 2));
    EXPECT_EQ(-v, Vec3(-1, -2, -3));
    EXPECT_EQ(v * 2.0f, 2.0f * v);
    EXPECT_EQ(v / 2.0f, Vec3(0.5f, 1, 1.5f));
    // (1, 2, 3) becomes (2, 2, 3), then (2, 1, 3), then doubles to (4, 2, 6).
    v += {1, 0, 0};
    v -= {0, 1, 0};
    v *= 2.0f;
    EXPECT_EQ(v, Vec3(4, 2, 6));
    v[1] = 9;
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[1], 9);
    EXPECT_EQ(v[2], 6);
    EXPECT_EQ(Vec3::Distance({1, 1, 1}, {3, 4, 7}), 7.0f);
    EXPECT_EQ(Vec3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vec2, BasicsMatchVec3) {
    EXPECT_EQ(Vec2(3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vec2::zero().Normalized(), Vec2::zero());
    EXPECT_EQ(Vec2(0, -2).Normalized(), Vec2(0, -1));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {4, 2}, 3.0f), Vec2(4, 2));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {4, 2}, 0.25f), Vec2(1, 0.5f));
    EXPECT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5.0f);
    EXPECT_EQ(Vec2::Dot({1, 2}, {3, -1}), 1.0f);
    Vec2 v = Vec2::one();
    // (1, 1) becomes (2, 1), then (2, -1), then (6, -3).
    v += {1, 0};
    v -= {0, 2};
    v *= 3;
    EXPECT_EQ(v, Vec2(6, -3));
    EXPECT_EQ(-v / 3.0f, Vec2(-2, 1));
}
