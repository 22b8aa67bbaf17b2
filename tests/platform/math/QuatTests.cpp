/*
 * Pins down the conventions and edge cases of the quaternion type: which way positive angles turn,
 * the order in which Euler angles and products apply, and what degenerate input gives. Rotations
 * are mostly compared within a tolerance, either as quaternions or by turning a known vector.
 * Exact comparison is kept for identity results, for == itself and for the product, whose bits are
 * checked against a written-out reference.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MathTestPrint.h"
#include "platform/math/Mathf.h"

using namespace engine;

namespace {

// Sine and cosine of 45 degrees, the parts of a unit vector halfway between two axes.
constexpr float kHalfSqrt2 = 0.70710678f;

// Turning input by the Euler angles, in degrees, must give expected.
struct RotateCase {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
};

}  // namespace

TEST(Quat, PositiveAnglesFollowTheLeftHandedFrame) {
    // One quarter turn per axis fixes its sign: +90 about y takes forward to right, about x
    // forward to down, about z right to up. The 30 degree case checks the amount as well: y = -sin
    // 30 = -0.5 and z = cos 30 = 0.866.
    const RotateCase cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{0, 90, 0}, Vec3::right(), Vec3::back()},
        {{0, -90, 0}, Vec3::forward(), Vec3::left()},
        {{0, 180, 0}, Vec3::forward(), Vec3::back()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        {{0, 0, 90}, Vec3::up(), Vec3::left()},
        {{30, 0, 0}, Vec3::forward(), {0, -0.5f, 0.8660254f}},
        {{0, 45, 0}, Vec3::forward(), {kHalfSqrt2, 0, kHalfSqrt2}},
    };
    for (const auto& c : cases) {
        EXPECT_VEC3_NEAR(Quat::Euler(c.euler) * c.input, c.expected) << "Euler" << c.euler.ToString();
    }
    // The axis form must turn the same way as the Euler form.
    EXPECT_VEC3_NEAR(Quat::AngleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right());
}

// Each case gives a different answer under any other application order.
TEST(Quat, EulerAppliesZThenXThenY) {
    // For {90, 90, 0} on forward, the x turn gives down and the y turn leaves it there; y first
    // would give right, which the x turn leaves alone. In the 45 degree case x gives (0, -0.707,
    // 0.707), and y then swings the z part onto x.
    const RotateCase cases[] = {
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},
        {{90, 90, 0}, Vec3::right(), Vec3::back()},
        {{0, 90, 90}, Vec3::right(), Vec3::up()},
        {{0, 90, 90}, Vec3::forward(), Vec3::right()},
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},
        {{90, 0, 90}, Vec3::up(), Vec3::left()},
        {{45, 90, 0}, Vec3::forward(), {kHalfSqrt2, -kHalfSqrt2, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_VEC3_NEAR(Quat::Euler(c.euler) * c.input, c.expected) << "Euler" << c.euler.ToString();
        EXPECT_QUAT_NEAR(Quat::Euler(c.euler.x, c.euler.y, c.euler.z), Quat::Euler(c.euler));
    }
}

TEST(Quat, ProductAppliesRightOperandFirst) {
    Quat yaw = Quat::Euler(0, 90, 0);
    Quat pitch = Quat::Euler(90, 0, 0);
    // The pitch acts first and gives down, which the yaw cannot move. With the operands swapped,
    // the yaw gives right, which the pitch cannot move.
    EXPECT_VEC3_NEAR((yaw * pitch) * Vec3::forward(), Vec3::down());
    EXPECT_VEC3_NEAR((pitch * yaw) * Vec3::forward(), Vec3::right());
}

TEST(Quat, EulerAnglesRoundTripAwayFromGimbalLock) {
    // Each pitch lies strictly between -90 and 90 once wrapped (300 is -60, 271 is -89), where the
    // triple is unique and has to come back as it went in.
    const Vec3 angles[] = {
        {0, 0, 0},  {10, 20, 30}, {45, 270, 180},  {300, 15, 359}, {80, 200, 100}, {350, 359, 1},  {0, 90, 0},
        {60, 0, 0}, {0, 0, 270},  {285, 123, 321}, {5, 181, 179},  {89, 10, 10},   {271, 300, 45},
    };
    for (const Vec3& a : angles) {
        Vec3 back = Quat::Euler(a).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << a.ToString();
            EXPECT_LT(back[i], 360.0f) << a.ToString();
            // Compared around the circle, so 359.999 passes for an expected 0.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], a[i]), 0.0f, 2e-3f) << a.ToString() << " axis " << i;
        }
    }
}

// Pitches beyond ±90 and exactly ±90 have other equivalent triples: the rotation must survive.
TEST(Quat, EulerAnglesDescribeTheSameRotationEverywhere) {
    // {120, 30, 40}, for one, is the same turn as {60, 210, 220}, so the numbers may change and
    // only the rebuilt rotation is compared.
    const Vec3 angles[] = {{120, 30, 40}, {-135, 10, 200}, {90, 30, 0}, {90, 30, 50}, {270, 45, 10}, {180, 0, 0}};
    for (const Vec3& a : angles) {
        Quat q = Quat::Euler(a);
        EXPECT_QUAT_NEAR(Quat::Euler(q.EulerAngles()), q) << a.ToString();
    }
    // At a pitch of 90, yaw and roll turn about the same line and only 30 - 50 = -20 degrees of
    // yaw remains; the roll is reported as exactly 0.
    EXPECT_EQ(Quat::Euler(90, 30, 50).EulerAngles().z, 0.0f);
}

TEST(Quat, LookRotationPointsForwardAndKeepsUp) {
    // Includes directions that are not of unit length, an up that forces a roll of -90, and a
    // forward parallel to up, which must still give a definite result.
    struct Case {
        Vec3 forward, up, euler;
    } cases[] = {
        {Vec3::forward(), Vec3::up(), {0, 0, 0}}, {Vec3::right(), Vec3::up(), {0, 90, 0}},
        {Vec3::back(), Vec3::up(), {0, 180, 0}},  {{1, 0, 1}, Vec3::up(), {0, 45, 0}},
        {{0, -1, 1}, Vec3::up(), {45, 0, 0}},     {{0, 0, 5}, Vec3::right(), {0, 0, -90}},
        {Vec3::down(), Vec3::up(), {90, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_QUAT_NEAR(Quat::LookRotation(c.forward, c.up), Quat::Euler(c.euler)) << c.forward.ToString();
    }
    Vec3 f = Vec3(1, 2, 3).Normalized();
    Quat q = Quat::LookRotation({1, 2, 3});
    EXPECT_VEC3_NEAR(q * Vec3::forward(), f);
    EXPECT_NEAR(Vec3::Dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-5f);  // no roll
    // Having no roll would also fit an upside-down pose; this rules it out.
    EXPECT_GT(Vec3::Dot(q * Vec3::up(), Vec3::up()), 0.0f);
    // A zero vector has no direction, and the answer is identity rather than NaN.
    EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::Identity());
}

TEST(Quat, FromToRotationTurnsTheShortestWay) {
    // Opposite vectors have no single shortest axis, so only the outcome is checked. The last pair
    // differs in length alone and must give no turn.
    struct Case {
        Vec3 from, to;
    } cases[] = {
        {Vec3::forward(), Vec3::right()}, {Vec3::up(), Vec3::down()}, {Vec3::right(), Vec3::left()},
        {{1, 2, 3}, {-2, 0.5f, 1}},       {{0, 0, 2}, {0, 0, 7}},
    };
    for (const auto& c : cases) {
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_VEC3_NEAR(q * c.from.Normalized(), c.to.Normalized()) << c.from.ToString();
        // The turn is exactly as large as the angle between the vectors, so no extra twist about
        // the target is hidden in it.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_EQ(Quat::FromToRotation(Vec3::zero(), Vec3::up()), Quat::Identity());
}

TEST(Quat, SlerpHalfwayAndShortestPath) {
    Quat id = Quat::Identity();
    Quat yaw90 = Quat::Euler(0, 90, 0);
    EXPECT_QUAT_NEAR(Quat::Slerp(id, yaw90, 0.5f), Quat::Euler(0, 45, 0));
    // -yaw90 is the same rotation with all signs flipped; without a sign correction the blend
    // would go the long way round.
    EXPECT_QUAT_NEAR(Quat::Slerp(id, -yaw90, 0.5f), Quat::Euler(0, 45, 0));
    // 270 degrees is -90 the short way, so halfway is -45 and not 135.
    EXPECT_QUAT_NEAR(Quat::Slerp(id, Quat::Euler(0, 270, 0), 0.5f), Quat::Euler(0, -45, 0));
    EXPECT_QUAT_NEAR(Quat::Slerp(id, yaw90, 0.25f), Quat::Euler(0, 22.5f, 0));
    // Slerp clamps t to 1, while SlerpUnclamped carries on past the target: t = 2 on a 90 degree
    // turn gives 180.
    EXPECT_QUAT_NEAR(Quat::Slerp(id, yaw90, 3.0f), yaw90);
    EXPECT_QUAT_NEAR(Quat::SlerpUnclamped(id, yaw90, 2.0f), Quat::Euler(0, 180, 0));
    EXPECT_QUAT_NEAR(Quat::Lerp(id, yaw90, 0.5f), Quat::Euler(0, 45, 0));
    EXPECT_QUAT_NEAR(Quat::Lerp(id, yaw90, -1.0f), id);
}

TEST(Quat, RotateTowardsStopsAtTarget) {
    Quat id = Quat::Identity();
    Quat yaw90 = Quat::Euler(0, 90, 0);
    // The last argument is the largest step in degrees: 30 out of 90 is taken in full, and 500
    // stops at the target. Equal ends leave no angle to divide by and must still give the target.
    EXPECT_QUAT_NEAR(Quat::RotateTowards(id, yaw90, 30), Quat::Euler(0, 30, 0));
    EXPECT_QUAT_NEAR(Quat::RotateTowards(id, yaw90, 90), yaw90);
    EXPECT_QUAT_NEAR(Quat::RotateTowards(id, yaw90, 500), yaw90);
    EXPECT_QUAT_NEAR(Quat::RotateTowards(yaw90, yaw90, 5), yaw90);
}

TEST(Quat, AngleInverseAndAxisForm) {
    Quat q = Quat::Euler(10, 20, 30);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(q, -q), 0.0f, 1e-3f);
    EXPECT_QUAT_NEAR(q * Quat::Inverse(q), Quat::Identity());
    EXPECT_QUAT_NEAR(q.Inverse() * q, Quat::Identity());
    EXPECT_VEC3_NEAR(q.Inverse() * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3));

    float degrees = 0;
    Vec3 axis;
    Quat::AngleAxis(120, {1, 1, 1}).ToAngleAxis(degrees, axis);
    // The axis was given with length 1.732 and comes back as a unit vector.
    EXPECT_NEAR(degrees, 120.0f, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vec3(1, 1, 1).Normalized());
    Quat::Identity().ToAngleAxis(degrees, axis);
    // Any axis describes a turn of zero, so only the angle is checked.
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::zero()), Quat::Identity());
}

TEST(Quat, NormalizedAndApproxEqual) {
    EXPECT_QUAT_NEAR((Quat{0, 2, 0, 0}).Normalized(), (Quat{0, 1, 0, 0}));
    EXPECT_EQ((Quat{0, 0, 0, 0}).Normalized(), Quat::Identity());
    Quat q = Quat::Euler(33, 44, 55);
    EXPECT_TRUE(Quat::ApproxEqual(q, -q));
    EXPECT_FALSE(Quat::ApproxEqual(q, Quat::Euler(33, 45, 55)));
    // ApproxEqual compares rotations, == compares parts: q and -q are equal by the first and not
    // by the second.
    EXPECT_NE(q, -q);
}

// == is exact IEEE equality of all four parts, at run time as at compile time: any one part that
// differs makes two quaternions unequal, a zero equals a zero of the other sign, and a NaN equals
// nothing, itself included.
TEST(Quat, EqualityComparesEveryPartExactly) {
    const Quat q{0.1f, -0.2f, 0.3f, 0.9f};
    EXPECT_TRUE(q == q);
    for (int part = 0; part < 4; ++part) {
        // A fresh copy each round, so just one part differs: first by the smallest step a float
        // can take towards 1, then by being NaN.
        Quat other = q;
        float* p[] = {&other.x, &other.y, &other.z, &other.w};
        *p[part] = std::nextafter(*p[part], 1.0f);
        EXPECT_FALSE(q == other) << "part " << part;
        *p[part] = std::nanf("");
        EXPECT_FALSE(other == other) << "NaN in part " << part;
    }
    EXPECT_TRUE((Quat{0.0f, -0.0f, 0.0f, 1.0f}) == (Quat{-0.0f, 0.0f, -0.0f, 1.0f}));
    static_assert(Quat{1, 2, 3, 4} == Quat{1, 2, 3, 4} && !(Quat{1, 2, 3, 4} == Quat{1, 2, 3, 5}));
}

namespace {

// The written-out sums, one operation at a time, as the product is defined.
Quat ProductByHand(Quat a, Quat b) {
    // Float addition is not associative, so regrouping these terms can change the last bit and
    // with it what the test demands.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Tells 0.0 from -0.0, which == treats as equal.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

// Replays and every test's expected pose rest on the product giving the same bits however it is
// worked out: checked on turns of every size, a few not of unit length, and parts of zero of
// either sign.
TEST(Quat, ProductGivesTheBitsOfItsDefinition) {
    // The fixed seed gives the same inputs on each run; the unsigned arithmetic below wraps by
    // definition.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so this lands in [-2, 2): a shifted value of 2^23
        // gives 0.5 * 4 - 2 = 0.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 4.0f - 2.0f;
    };
    std::vector<Quat> turns = {Quat::Identity(), {0.0f, -0.0f, 0.0f, 1.0f}, {-0.0f, 0.0f, -0.0f, -1.0f},
                               Quat::Euler(90, 0, 0), Quat::Euler(0, 180, 0), Quat::Euler(33, -120, 71)};
    for (int i = 0; i < 200; ++i) {
        const Quat q{next(), next(), next(), next()};
        // Every fourth one, 50 of the 200, keeps its random length.
        turns.push_back(i % 4 ? q.Normalized() : q);
    }
    for (size_t i = 0; i < turns.size(); ++i) {
        // With 206 turns the step of 7 shares no factor with the count, so each turn stands on the
        // right exactly once; i = 0 pairs with index 3.
        const Quat a = turns[i], b = turns[(i * 7 + 3) % turns.size()];
        const Quat got = a * b, want = ProductByHand(a, b);
        ASSERT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z) &&
                    SameBits(got.w, want.w))
            << ::testing::PrintToString(a) << " * " << ::testing::PrintToString(b) << " gave "
            << ::testing::PrintToString(got) << ", not " << ::testing::PrintToString(want);
    }
}
