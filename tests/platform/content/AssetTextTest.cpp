/*
 * Holds the straight read of an asset's text to the parsed read: it may give up on a text, but
 * what it takes must come out as the same record. One table lists texts it must take, the other
 * texts it must leave, and each text is also written to X.json and loaded through Resources to see
 * what the game would get. Records are compared in their written-out form. The last test steps
 * through nesting depths near the limit, where the straight read may stop earlier than the parsed
 * one but not later.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/content/ContentFixture.h"
#include "platform/core/Log.h"
#include "support/AssetReads.h"

using namespace engine;

namespace {

// Sample records nested `levels` deep through their "nested" lists (two containers a level).
std::string NestedSample(int levels) {
    // The outermost record is counted as a level, so both loops run levels - 1 times. For 2 the
    // text is {"type": "Sample", "nested": [{"count": 1, "nested": []}]}, and 60 levels make 120
    // open containers.
    std::string text = R"({"type": "Sample", "nested": [)";
    for (int i = 1; i < levels; ++i) text += R"({"count": 1, "nested": [)";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text + "]}";
}

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores. The same goes for LeftCase.
struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class AssetTextTest : public ContentTest {
protected:
    // The cases refer to these files by bare name. Warm is a sound palette, while Broken has no
    // value after "title" and so fails to parse. The missing asset case needs that no Cold is
    // written here.
    AssetTextTest() {
        content.Write("Warm.json", R"({"type": "Palette", "title": "warm", "colors": [[1, 0, 0]]})");
        content.Write("Broken.json", R"({"type": "Palette", "title": })");
    }
    AssetReads Reads() {
        // Find can be dereferenced because the base fixture's constructor has already registered
        // Sample with this engine.
        return AssetReads(ResourceStore::Of(h.engine()), ComponentRegistry::Of(h.engine()),
                          *ComponentRegistry::Of(h.engine()).Find<contenttest::Sample>());
    }
    std::optional<std::string> Loaded() {
        // X.json must be written before this is called. An empty result means the load failed;
        // otherwise the record is turned back into JSON text, so that two records can be compared
        // without an equality operator on Sample.
        auto sample = Resources::LoadAsset<contenttest::Sample>("X");
        if (!sample) return std::nullopt;
        WriteContext ctx(ComponentRegistry::Of(h.engine()), nullptr);
        return ComponentRegistry::Of(h.engine()).Find<contenttest::Sample>()->WriteFields(sample.get(), ctx).dump();
    }
};

class TakenStraight : public AssetTextTest, public testing::WithParamInterface<TextCase> {};

// What the straight read takes, it makes into the very record the parsed read makes.
TEST_P(TakenStraight, ToTheRecordTheParsedReadMakes) {
    const auto straight = Reads().Straight(GetParam().text);
    // Two empty optionals compare equal, so without this stop a text that both reads refuse would
    // pass the checks below.
    ASSERT_TRUE(straight.has_value());
    EXPECT_EQ(straight, Reads().Parsed(GetParam().text));
    content.Write("X.json", GetParam().text);
    EXPECT_EQ(Loaded(), straight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenStraight,
    testing::Values(
        TextCase{"every_kind_of_field",
                 R"({"type": "Sample", "flag": true, "count": -7, "small": 255, "ratio": 0.1,
                     "label": "a \"q\" \u00e9 \ud83d\ude00 \u6f22", "mood": "Angry", "offset": [1, 2],
                     "spot": [1.5, -2, 3e2], "tint": [0.1, 0.2, 0.3], "turn": [10, 20, 30],
                     "grid": [[1, 2], [], [3]], "stats": {"hp": 3, "speed": 2, "mood": "Sleepy", "tags": ["x", "y"]},
                     "history": [{"hp": 1}, {}], "nested": [{"count": 1, "nested": [{"label": "deep"}]}]})"},
        TextCase{"whole_numbers_and_fractions_crossed",
                 R"({"type": "Sample", "count": 4.0, "ratio": 3, "small": 0, "spot": [-0, 0.0, -0.0]})"},
        TextCase{"extremes", R"({"type": "Sample", "count": -2147483648, "ratio": 18446744073709551615,
                                 "offset": [-9223372036854775808, 3.4e38]})"},
        TextCase{"colour_with_alpha", R"({"type": "Sample", "tint": [1, 0.5, 0.25, 0.5]})"},
        TextCase{"colour_as_hex", R"({"type": "Sample", "tint": "#FF000080"})"},
        TextCase{"comments_and_space", "// head\n{ /* a */ \"type\" : \"Sample\" ,\r\n\t\"flag\" : false } // tail\n"},
        TextCase{"type_given_last", R"({"count": 1, "type": "Sample"})"},
        TextCase{"nothing_but_the_type", R"({"type": "Sample"})"},
        TextCase{"an_asset_and_none", R"({"type": "Sample", "palette": "Warm", "nested": [{"palette": null}]})"},
        TextCase{"nested_sixty_deep", NestedSample(60)}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeftCase {
    const char* name;
    std::string text;
    // The store's one error line for the file, or a part of it when it quotes nlohmann's parser
    // or is long; "" when the parsed read takes the file.
    std::string error;
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

class LeftToTheParsedRead : public AssetTextTest, public testing::WithParamInterface<LeftCase> {};

// The straight read gives up on anything the parsed read must judge; the store then loads what
// the parsed read makes, or reports its fault as it always has.
TEST_P(LeftToTheParsedRead, WhichLoadsOrReportsIt) {
    EXPECT_FALSE(Reads().Straight(GetParam().text).has_value());
    content.Write("X.json", GetParam().text);
    // The capture starts after the straight read, so only lines logged by the load are counted. In
    // the case with the Broken palette, anything logged on meeting that file in the straight read
    // above stays out of the count.
    LogCapture log;
    const auto loaded = Loaded();
    if (GetParam().error.empty()) {
        // As above, two empty optionals would compare equal, so the load has to be known to have
        // worked first.
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded, Reads().Parsed(GetParam().text));
        // Giving up on the straight read is no fault of the file, so it must leave nothing in the
        // log.
        EXPECT_EQ(log.Entries().size(), 0u);
    } else {
        EXPECT_FALSE(loaded.has_value());
        const auto lines = log.Lines(LogLevel::Error);
        // Has to stop the test on a mismatch, since lines[0] is read next and there may be no line
        // at all.
        ASSERT_EQ(lines.size(), 1u);
        // An expected error that starts with the file name is the whole line and must match
        // exactly. Any other, such as "invalid literal", need only occur somewhere in a line that
        // starts with the file name and a JSON pointer.
        if (GetParam().error.starts_with("X.json: ")) {
            EXPECT_EQ(lines[0], GetParam().error);
        } else {
            EXPECT_TRUE(lines[0].starts_with("X.json: /")) << lines[0];
            EXPECT_NE(lines[0].find(GetParam().error), std::string::npos) << lines[0];
        }
    }
}

// The first four load without error. nlohmann's parser keeps the last of two equal keys, so
// "stats" given twice ends with speed 2 and hp at its default 0; a read that filled the record as
// it went would leave hp at 1. It also reads 2^64 as a floating-point number and skips a UTF-8
// byte order mark. Among the refused, 256 is one past uint8_t, and 1e39 is past the largest float,
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftToTheParsedRead,
    testing::Values(LeftCase{"a_record_given_twice", R"({"type": "Sample", "stats": {"hp": 1}, "stats": {"speed": 2}})",
                             ""},
                    LeftCase{"the_type_given_twice", R"({"type": "Sample", "type": "Sample"})", ""},
                    LeftCase{"a_number_past_64_bits", R"({"type": "Sample", "ratio": 18446744073709551616})", ""},
                    LeftCase{"a_byte_order_mark", "\xEF\xBB\xBF{\"type\": \"Sample\", \"count\": 3}", ""},
                    LeftCase{"an_unknown_field", R"({"type": "Sample", "cont": 1})",
                             "X.json: /cont: unknown field: Sample has no field \"cont\""},
                    LeftCase{"a_string_for_a_number", R"({"type": "Sample", "count": "3"})",
                             "X.json: /count: expected a whole number, got a string \"3\""},
                    LeftCase{"a_fraction_for_a_whole_number", R"({"type": "Sample", "count": 2.5})",
                             "X.json: /count: expected a whole number, got the number 2.500000"},
                    LeftCase{"a_whole_number_out_of_range", R"({"type": "Sample", "small": 256})",
                             "X.json: /small: the number 256 is out of range"},
                    LeftCase{"a_float_out_of_range", R"({"type": "Sample", "ratio": 1e39})",
                             "X.json: /ratio: the number is out of range"},
                    LeftCase{"null_for_a_number", R"({"type": "Sample", "spot": [1, null, 3]})",
                             "X.json: /spot/1: expected a number, got null"},
                    LeftCase{"null_for_a_flag", R"({"type": "Sample", "flag": null})",
                             "X.json: /flag: expected true or false, got null"},
                    LeftCase{"an_unknown_value_name", R"({"type": "Sample", "stats": {"mood": "Furious"}})",
                             "X.json: /stats/mood: unknown value name \"Furious\" (names are Calm, Angry, Sleepy)"},
                    LeftCase{"a_short_vector", R"({"type": "Sample", "spot": [1, 2]})",
                             "X.json: /spot: expected an array of 3 numbers, got an array of 2"},
                    LeftCase{"a_colour_of_five", R"({"type": "Sample", "tint": [1, 1, 1, 1, 1]})",
                             "X.json: /tint: expected an array of 3 or 4 numbers, got an array of 5"},
                    LeftCase{"a_bad_hex_colour", R"({"type": "Sample", "tint": "#GG0000"})",
                             "X.json: /tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got a string \"#GG0000\""},
                    LeftCase{"a_missing_asset", R"({"type": "Sample", "palette": "Cold"})",
                             "X.json: /palette: missing asset: no asset named \"Cold\""},
                    LeftCase{"an_asset_naming_itself", R"({"type": "Sample", "nested": [{"palette": "X"}]})",
                             "X.json: /nested/0/palette: assets that refer to each other form a cycle: X -> X"},
                    // The straight read meets the broken asset first; the parsed read meets the
                    // fraction first and says so, as it did before there was a straight read.
                    LeftCase{"a_broken_asset_after_a_fault", R"({"type": "Sample", "palette": "Broken", "count": 2.5})",
                             "X.json: /count: expected a whole number, got the number 2.500000"},
                    LeftCase{"a_number_for_an_asset", R"({"type": "Sample", "palette": 3})",
                             "X.json: /palette: expected an asset name or null, got the number 3"},
                    LeftCase{"an_object_for_a_list", R"({"type": "Sample", "history": {}})",
                             "X.json: /history: expected an array, got an object"},
                    LeftCase{"no_type", R"({"count": 1})", "X.json: /type: a data asset needs \"type\": \"Sample\""},
                    LeftCase{"another_type", R"({"type": "Stats"})",
                             "X.json: /type: expected a Sample asset, got a string \"Stats\""},
                    LeftCase{"not_an_object", "[]", "X.json: /: a data asset needs \"type\": \"Sample\""},
                    LeftCase{"a_trailing_comma", R"({"type": "Sample", "count": 1,})", "expected string literal"},
                    LeftCase{"text_after_the_object", R"({"type": "Sample"} x)", "expected end of input"},
                    LeftCase{"a_broken_word", R"({"type": "Sample", "flag": tru})", "invalid literal"},
                    LeftCase{"an_open_comment", R"({"type": "Sample"} /* end)", "invalid comment"},
                    LeftCase{"nested_seventy_deep", NestedSample(70), ": nested too deeply"}),
    [](const auto& info) { return std::string(info.param.name); });

// Around the depth past which the parsed read stops with an error, the straight read takes only
// what the parsed read takes.
TEST_F(AssetTextTest, AroundTheDepthLimitTakesOnlyWhatTheParsedReadTakes) {
    int straight = 0;
    for (int levels = 55; levels <= 70; ++levels) {
        const auto taken = Reads().Straight(NestedSample(levels));
        // Giving up is allowed at any depth here; only a text that is taken has to agree.
        if (!taken) continue;
        ++straight;
        // If the parsed read refused this depth its result would be empty, and so unequal to the
        // taken one.
        EXPECT_EQ(taken, Reads().Parsed(NestedSample(levels))) << levels;
    }
    // Both bounds follow from the tables above: 60 levels must be taken and 70 must be left, and
    // 16 is the number of depths tried.
    EXPECT_GT(straight, 0);
    EXPECT_LT(straight, 16);
}

}  // namespace
