/*
 * Checks the scalar helpers, mostly with small tables: a loop feeds each row's inputs to one
 * function and compares the result with the row's last column. Angles are in degrees, and the
 * wrapped range excludes -180 but includes +180. Rows sit on the boundaries on purpose, since that
 * is where wrapping and clamping go wrong.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"

using namespace engine;

namespace {

struct Case3 {
    float a, b, c, expected;
};

// One-argument functions share this layout and leave b at 0, unread.
struct Case2 {
    float a, b, expected;
};

}  // namespace

TEST(Mathf, DeltaAngleIsShortestSignedTurnInHalfOpenRange) {
    // A half turn is reported as +180 from either side: 0 to 180, 0 to -180 and 0 to 540 all give
    // 180. From -170 to 170 the raw difference is 340, which wraps to -20.
    const Case2 cases[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20},    {10, 350, -20}, {0, 180, 180}, {180, 0, 180},  {0, -180, 180},
        {0, 540, 180}, {720, 45, 45}, {-170, 170, -20}, {0, 360, 0},    {90, 90, 0},   {0, -190, 170},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

TEST(Mathf, NormalizeAngleWrapsIntoHalfOpenRange) {
    const Case2 cases[] = {
        {0, 0, 0},   {180, 0, 180}, {-180, 0, 180}, {190, 0, -170}, {-190, 0, 170},
        {360, 0, 0}, {540, 0, 180}, {725, 0, 5},    {-725, 0, -5},  {-0.5f, 0, -0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Mathf::NormalizeAngle(c.a), c.expected, 1e-4f) << c.a;
}

TEST(Mathf, RepeatStaysBelowLength) {
    const Case2 cases[] = {{370, 360, 10}, {-10, 360, 350}, {5.5f, 2, 1.5f}, {0, 3, 0}, {6, 3, 0}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a;
    // A tiny negative value would round to exactly the length; it must wrap to the start instead.
    float r = Mathf::Repeat(-1e-7f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // The pattern repeats every 2 * length: with length 3, 4 has come back to 2, and 7 is one past
    // a full period, so 1.
    const Case2 cases[] = {{0, 3, 0}, {1, 3, 1}, {3, 3, 3}, {4, 3, 2}, {6, 3, 0}, {7, 3, 1}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-4f) << c.a;
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    const Case3 cases[] = {{0, 10, 3, 3}, {0, 10, 15, 10}, {5, -5, 3, 2}, {5, -5, 20, -5}, {2, 2, 1, 2}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " -> " << c.b;
    }
}

TEST(Mathf, AngleStepsTakeTheShortWayRound) {
    const Case3 move[] = {{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 270, 10, -10}};
    for (const auto& c : move) {
        // Comparing through DeltaAngle ignores whole turns, so a result of 350 satisfies an
        // expected -10.
        EXPECT_NEAR(Mathf::DeltaAngle(Mathf::MoveTowardsAngle(c.a, c.b, c.c), c.expected), 0.0f, 1e-3f)
            << c.a << " -> " << c.b;
    }
    // The factors 2 and -1 check clamping: they must stop at 90 and 0.
    const Case3 lerp[] = {{350, 10, 0.5f, 0}, {0, 270, 0.5f, -45}, {0, 90, 2, 90}, {0, 90, -1, 0}};
    for (const auto& c : lerp) {
        EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(c.a, c.b, c.c), c.expected), 0.0f, 1e-3f)
            << c.a << " -> " << c.b << " at " << c.c;
    }
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, InterpolationClampsWhereTheNameSays) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    // A reversed range works, (2.5 - 10) / (0 - 10) = 0.75, and an empty one such as 3..3 yields 0
    // instead of dividing by zero.
    const Case3 inverse[] = {{0, 10, 5, 0.5f}, {0, 10, -5, 0}, {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0}};
    for (const auto& c : inverse) EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected);
    // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    const Case3 smooth[] = {{0, 10, 0.5f, 5}, {0, 10, 0.25f, 1.5625f}, {0, 10, -1, 0}, {2, 4, 1, 4}};
    for (const auto& c : smooth) EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.c), c.expected);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::Clamp(-4, 0, 9), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    // Half a unit passes at a million, while 1e-4 fails next to zero: the tolerance grows with the
    // operands but keeps a small floor, which lets 0 match 1e-7.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-4f));
}

TEST(Mathf, DegreeRadianFactorsInvertEachOther) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::kPi);
    EXPECT_FLOAT_EQ(Mathf::kPi * Mathf::Rad2Deg, 180.0f);
}
