/*
 * Checks the value types Color and Bounds: hex parsing, colour arithmetic, and boxes kept as a
 * centre and half-size extents. Most checks use small numbers that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "MathTestPrint.h"
#include "platform/math/Bounds.h"

using namespace engine;

TEST(Color, FromHexReadsSixAndEightDigitForms) {
    // Six digits mean alpha 1 and eight digits end with the alpha. In "#336699", 0x33 is 51, and
    // 51 / 255 = 0.2.
    struct Case {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF0000", Color::red()},   {"#ffffff", Color::white()},        {"#00ff0080", {0, 1, 0, 128.0f / 255.0f}},
        {"#0000FF00", {0, 0, 1, 0}}, {"#336699", {0.2f, 0.4f, 0.6f, 1}},
    };
    for (const auto& c : cases) {
        Color out;
        ASSERT_TRUE(Color::FromHex(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(Color, FromHexRejectsMalformedTextAndKeepsOutput) {
    // The last two have the right length for six digits but hold a space, so checking the length
    // alone is not enough.
    const char* bad[] = {"", "FF0000", "#FF00", "#GG0000", "#FF0000F", "#FF0000FF00", "#12345 ", "# 12345"};
    for (const char* text : bad) {
        // Starts from a known colour, so a parser that writes channels before it rejects the text
        // is caught.
        Color out = Color::yellow();
        EXPECT_FALSE(Color::FromHex(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color::yellow()) << text;
    }
}

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color::gray());
    // The factor is clamped to 1, so 4 does not overshoot white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
    // Alpha is added like the other channels and nothing is clamped: 1 + 1 = 2.
    EXPECT_EQ(Color::red() + Color::green(), (Color{1, 1, 0, 2}));
    EXPECT_EQ(Color::white() - Color::red(), (Color{0, 1, 1, 0}));
    EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::white() * Color::blue(), Color::blue());
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_NE(Color::red(), Color::green());
}

TEST(Bounds, MinMaxSizeAndContainment) {
    Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(b.center, Vec3(1, 2, 3));
    EXPECT_EQ(b.extents, Vec3(1, 2, 3));
    EXPECT_EQ(b.size(), Vec3(2, 4, 6));
    EXPECT_EQ(b.min(), Vec3(0, 0, 0));
    EXPECT_EQ(b.max(), Vec3(2, 4, 6));
    // FromCenterSize takes the full size, while the braced form used in the tests below takes
    // extents, which are half of it.
    EXPECT_EQ(Bounds::FromCenterSize({1, 2, 3}, {2, 4, 6}).extents, b.extents);
    // Points on a face or corner count as inside.
    struct Case {
        Vec3 point;
        bool inside;
    } cases[] = {
        {{1, 1, 1}, true}, {{2, 4, 6}, true}, {{0, 2, 3}, true}, {{2.01f, 1, 1}, false}, {{1, -0.1f, 1}, false}};
    for (const auto& c : cases) EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.ToString();
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    // The box spans -1 to 1 on each axis, so only the maximum x has to move.
    b.Encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));
    b.Encapsulate(Vec3{0, 0, 0});
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));
    // This box reaches from 4 to 6 in y and lies within the current x and z range, so only the top
    // rises.
    b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 6, 1));
}

TEST(Bounds, ClosestPointAndIntersection) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.2f, -0.3f}), Vec3(0.5f, 0.2f, -0.3f));
    // Each axis is clamped on its own: 5 becomes 1, 0.5 stays and -9 becomes -1.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -9}), Vec3(1, 0.5f, -1));
    // The boxes only touch, at x = 1, and that counts as intersecting. Moved to 2.5, the second
    // box starts at 1.5 and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{2.5f, 0, 0}, {1, 1, 1}}));
}
