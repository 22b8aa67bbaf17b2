/*
 * Holds the quick JSON parser to nlohmann's as the reference: both read the same text and must
 * agree. Text the quick parser takes is compared directly, first over the shipped content and then
 * over a table of small cases. Text it refuses goes on to JsonFile::Parse, which must reach the
 * verdict nlohmann reaches alone.
 */
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/content/JsonFile.h"
#include "platform/content/JsonParser.h"
#include "platform/content/Resources.h"
#include "platform/core/FileBytes.h"
#include "support/SameJson.h"

namespace {

using engine::JsonParser;
using json = nlohmann::json;

// With exceptions off, faulty text comes back as a discarded value, which is_discarded() tells
// apart from a real one. Passing iterators keeps a NUL inside the view as part of the text.
json Nlohmann(std::string_view text) {
    return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

// Every file the game ships is read by the quick parser, to exactly what nlohmann's makes of it.
TEST(JsonParser, ReadsEveryShippedFileAsNlohmannDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Resources::DefaultContentRoot())) {
        if (entry.path().extension() != ".json") continue;
        std::string text;
        ASSERT_TRUE(engine::FileBytes::Read(entry.path(), text)) << entry.path();
        json quick;
        ASSERT_TRUE(JsonParser::Parse(text, quick)) << entry.path();
        EXPECT_TRUE(SameJson(quick, Nlohmann(text))) << entry.path();
        ++files;
    }
    // The loop also passes when it finds no files, so this floor makes an empty content folder
    // fail.
    EXPECT_GT(files, 100);
}

// Accepted holds only a view of its text, so this string needs static lifetime to outlast the
// parameter table. Its 500 levels pass and the 600 of a later test do not, which puts the parser's
// limit from 500 up to 599.
const std::string kDeepWithin = std::string(500, '[') + std::string(500, ']');

struct Accepted {
    const char* name;
    std::string_view text;
    json::value_t kind;  // of the whole value
};

// GoogleTest finds this by argument lookup and shows the case name in place of the raw bytes of
// the struct.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class JsonParserAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(JsonParserAccepts, TheSameValueOfTheSameKind) {
    json quick;
    ASSERT_TRUE(JsonParser::Parse(GetParam().text, quick));
    const json reference = Nlohmann(GetParam().text);
    // A case the reference itself rejects would be a mistake in the table, so that is ruled out
    // before comparing.
    ASSERT_FALSE(reference.is_discarded());
    EXPECT_TRUE(SameJson(quick, reference)) << quick.dump() << " vs " << reference.dump();
    // The kind is pinned on its own because nlohmann's equality treats numbers of different kinds,
    // such as 1 and 1.0, as equal.
    EXPECT_EQ(quick.type(), GetParam().kind);
}

using T = json::value_t;
// 18446744073709551615 is 2^64 - 1 and -9223372036854775808 is -2^63, the ends of the two integer
// kinds. A point or exponent makes a float even of a whole value such as 2E+3, and a minus sign
// makes a signed integer even of zero. In comments_between_tokens the carriage return has to end
// the comment c; otherwise the array and the closing brace would be part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonParserAccepts,
    testing::Values(Accepted{"unsigned", "42", T::number_unsigned}, Accepted{"zero", "0", T::number_unsigned},
                    Accepted{"negative", "-17", T::number_integer}, Accepted{"negative_zero", "-0", T::number_integer},
                    Accepted{"largest_unsigned", "18446744073709551615", T::number_unsigned},
                    Accepted{"smallest_integer", "-9223372036854775808", T::number_integer},
                    Accepted{"float", "-1.25e-3", T::number_float},
                    Accepted{"float_of_integer", "1.0", T::number_float}, Accepted{"exponent", "2E+3", T::number_float},
                    Accepted{"negative_float_zero", "-0.0", T::number_float},
                    Accepted{"long_fraction", "0.1000000000000000055511151231257827", T::number_float},
                    Accepted{"literals", "[true, false, null]", T::array},
                    Accepted{"escapes", R"("\"\\\/\b\f\n\r\t\u00e9\u20AC")", T::string},
                    Accepted{"surrogate_pair", R"("\ud83d\ude00")", T::string},
                    Accepted{"upper_case_surrogate_pair", R"("\uD83D\uDE00")", T::string},
                    Accepted{"escaped_nul", R"("a\u0000b")", T::string},
                    Accepted{"subnormal", "5e-324", T::number_float},
                    Accepted{"raw_utf8", "\"\xe6\xbc\xa2\xe5\xad\x97 \xc3\xa9 \xf0\x9f\x98\x80\"", T::string},
                    Accepted{"last_of_a_repeated_key", R"({"a": 1, "b": {"c": []}, "a": {"d": 2}})", T::object},
                    Accepted{"empty_containers", " { \"o\" : { } , \"a\" : [ ] } ", T::object},
                    Accepted{"comments_between_tokens",
                             "// head\n{ /* a */ \"k\" /* b */ : // c\r [1 /**/, 2] /* d */ } // tail", T::object},
                    Accepted{"comment_with_stars", "/** x **/ 1", T::number_unsigned},
                    Accepted{"nested", R"([[[{"x": [[1.5]]}]]])", T::array},
                    Accepted{"nested_to_just_within_its_depth", kDeepWithin, T::array}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string_view text;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class JsonParserGivesUp : public testing::TestWithParam<Refused> {};

// What the quick parser does not take is left to nlohmann's, which then gives the verdict (and,
// for a fault, the message that says where): JsonFile ends as nlohmann's parser alone would.
TEST_P(JsonParserGivesUp, AndJsonFileEndsAsNlohmannDoes) {
    json quick;
    EXPECT_FALSE(JsonParser::Parse(GetParam().text, quick));
    const json reference = Nlohmann(GetParam().text);
    json read;
    std::string error;
    const bool ok = engine::JsonFile::Parse(GetParam().text, "case.json", read, error);
    EXPECT_EQ(ok, !reference.is_discarded());
    if (ok) EXPECT_TRUE(SameJson(read, reference)) << read.dump() << " vs " << reference.dump();
    else EXPECT_EQ(error.rfind("case.json: ", 0), 0u) << error;
}

// Some of these are faults for both parsers, others only for the quick one: 18446744073709551616
// is 2^64, one past the unsigned range, and nlohmann reads it as a float, while 1e999 is beyond a
// double and fails there too. The views with an explicit length keep their NUL, where a plain
// literal would be cut at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonParserGivesUp,
    testing::Values(
        Refused{"empty", ""}, Refused{"space_only", " \n\t"}, Refused{"open_object", "{"},
        Refused{"trailing_comma", "[1,]"}, Refused{"missing_colon", R"({"a" 1})"}, Refused{"unquoted_key", "{a: 1}"},
        Refused{"leading_zero", "01"}, Refused{"bare_point", "1."}, Refused{"leading_point", ".5"},
        Refused{"plus", "+1"}, Refused{"two_values", "1 2"}, Refused{"short_literal", "tru"},
        Refused{"bad_escape", R"("\x")"}, Refused{"short_unicode", R"("\u12")"},
        Refused{"lone_low_surrogate", R"("\udc00")"}, Refused{"lone_high_surrogate", R"("\ud800x")"},
        Refused{"tab_in_string", "\"a\tb\""}, Refused{"open_string", "\"abc"}, Refused{"overlong_utf8", "\"\xc0\x80\""},
        Refused{"utf8_surrogate", "\"\xed\xa0\x80\""}, Refused{"utf8_past_unicode", "\"\xf4\x90\x80\x80\""},
        Refused{"cut_utf8", "\"\xe6\xbc\""}, Refused{"open_comment", "1 /* never"}, Refused{"lone_slash", "[1 / 2]"},
        Refused{"nul_after_value", std::string_view("[1]\0x", 5)}, Refused{"byte_order_mark", "\xef\xbb\xbf[1]"},
        Refused{"float_overflow", "1e999"}, Refused{"float_underflow", "1e-400"},
        Refused{"line_comment_ended_by_nul", std::string_view("[1] //x\0", 8)},
        Refused{"unsigned_overflow", "18446744073709551616"}, Refused{"integer_overflow", "-9223372036854775809"}),
    [](const auto& info) { return std::string(info.param.name); });

// 600 levels are still valid JSON, so JsonFile must succeed by way of nlohmann although the quick
// parser gives up.
TEST(JsonParser, LeavesNestingPastItsDepthToNlohmann) {
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    json quick;
    EXPECT_FALSE(JsonParser::Parse(deep, quick));
    json read;
    std::string error;
    ASSERT_TRUE(engine::JsonFile::Parse(deep, "deep.json", read, error)) << error;
    EXPECT_TRUE(SameJson(read, Nlohmann(deep)));
}

}  // namespace
