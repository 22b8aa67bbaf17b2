/*
 * Pins the easing curves to known numbers and checks the rules they share. A table test compares
 * single points within a small tolerance, while loops over the enum check the ends, the clamping
 * and the names. Because those loops take their values from the enum itself, a newly added curve
 * is covered by them at once, but the expected number of names has to be raised by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EasePoints : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EasePoints, MatchKnownValues) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-4f) << EnumName(p.ease) << " at " << p.t;
}

INSTANTIATE_TEST_SUITE_P(
    Ease, EasePoints,
    ::testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InSine, 0.5f, 0.29289f},
                      EasePoint{Ease::OutSine, 0.5f, 0.70711f}, EasePoint{Ease::InOutSine, 0.25f, 0.14645f},
                      EasePoint{Ease::InQuad, 0.5f, 0.25f}, EasePoint{Ease::OutQuad, 0.5f, 0.75f},
                      EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
                      EasePoint{Ease::InCubic, 0.5f, 0.125f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
                      EasePoint{Ease::InOutCubic, 0.25f, 0.0625f}, EasePoint{Ease::InQuart, 0.5f, 0.0625f},
                      EasePoint{Ease::OutQuart, 0.5f, 0.9375f}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
                      EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.5f, 0.5f},
                      EasePoint{Ease::InBack, 0.5f, -0.08770f}, EasePoint{Ease::OutBack, 0.5f, 1.08770f},
                      EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::InBounce, 0.5f, 0.234375f},
                      EasePoint{Ease::OutElastic, 0.1f, 1.25f}, EasePoint{Ease::InElastic, 0.9f, -0.25f},
                      EasePoint{Ease::InOutElastic, 0.5f, 0.5f}));

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease ease : EnumValues<Ease>()) {
        // Compared exactly, not within a tolerance, so that a finished tween lands on its end
        // value without rounding error.
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << EnumName(ease);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << EnumName(ease);
        EXPECT_EQ(EaseValue(ease, -2), 0.0f) << EnumName(ease);
        EXPECT_EQ(EaseValue(ease, 3), 1.0f) << EnumName(ease);
    }
}

TEST(Ease, InOutEasesPassTheMiddleAtOneHalf) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                      Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-5f) << EnumName(ease);
}

TEST(Ease, ContentNamesEveryEaseOnce) {
    const auto names = EnumNames<Ease>();
    EXPECT_EQ(names.size(), 25u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
    for (Ease ease : EnumValues<Ease>()) EXPECT_EQ(EnumParse<Ease>(EnumName(ease)), ease);
    EXPECT_EQ(EnumParse<Ease>("OutQuad"), Ease::OutQuad);
    // Parsing is case-sensitive and answers an unknown name with an empty optional.
    EXPECT_FALSE(EnumParse<Ease>("outquad").has_value());
}

}  // namespace
