// Label layout: UTF-8 decoding and line breaking, with fixed-width glyphs (10 px each).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/TextLayout.h"

namespace engine {
namespace {

// Encodes each code point by hand into one to four bytes, so wrapped lines can be compared and
// printed as UTF-8. U+5173, for instance, takes the three-byte branch and becomes E5 85 B3.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

TEST(TextLayout, DecodesCjkAndAstralCharacters) {
    EXPECT_EQ(TextLayout::DecodeUtf8("关卡 1"), U"关卡 1");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
}

TEST(TextLayout, MalformedBytesReadAsReplacementsAndKeepTheRest) {
    // The literal is split because a hex escape swallows every hex digit after it, and 'b' is one.
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xFF"
                                     "b"),
              U"a\uFFFDb");
    // The lead byte E5 promises three bytes but only two are there. Each of them becomes its own
    // U+FFFD.
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE5\x85"), U"\uFFFD\uFFFD");  // cut short at the end
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE5"
                                     "A"),
              U"\uFFFDA");  // not a continuation byte
}

struct WrapCase {
    const char* what;
    std::u32string text;
    // In pixels; 0 turns width breaking off.
    float width;
    std::vector<std::u32string> lines;
};

class WrapCases : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapCases, BreaksWhereALabelShould) {
    const WrapCase& c = GetParam();
    // At 10 px a glyph, a width of 60 holds exactly six glyphs.
    const auto lines = TextLayout::Wrap(c.text, c.width, [](char32_t) { return 10.0f; });
    std::vector<std::string> got, want;
    for (const auto& l : lines) got.push_back(Utf8(l.glyphs));
    for (const auto& l : c.lines) want.push_back(Utf8(l));
    EXPECT_EQ(got, want) << c.what;
    // The width covers the kept glyphs only, so a space dropped at a break must not count: "tap
    // to" measures 60, not 70.
    for (const auto& l : lines) EXPECT_FLOAT_EQ(l.width, 10.0f * static_cast<float>(l.glyphs.size())) << c.what;
}

// A line that exactly fills the width still fits. In "关卡abc" at 40, "关卡ab" would fit, yet the
// break moves back behind 卡 to keep "abc" whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapCases,
    testing::Values(WrapCase{"fits on one line", U"Level 1", 100, {U"Level 1"}},
                    WrapCase{"no width: only newlines break", U"ab cd\nef", 0, {U"ab cd", U"ef"}},
                    WrapCase{"breaks after a space, dropping it", U"tap to play", 60, {U"tap to", U"play"}},
                    WrapCase{"a long word breaks between letters", U"abcdefgh", 30, {U"abc", U"def", U"gh"}},
                    WrapCase{"CJK breaks anywhere", U"拖动屏幕开始", 40, {U"拖动屏幕", U"开始"}},
                    WrapCase{"Latin after CJK breaks after the ideograph", U"关卡abc", 40, {U"关卡", U"abc"}},
                    WrapCase{"empty lines are kept", U"a\n\nb", 0, {U"a", U"", U"b"}}));

}  // namespace
}  // namespace engine
