/*
 * Feeds argument lists to CommandLine::Parse and reads the fields of the object it returns. A
 * refused list is recognised by its error text, of which the table checks just a fragment, so the
 * wording around it is free to change. Accepted lists must leave the error empty, and the tests
 * then compare the parsed values, the defaults and the optionals left unset. Together the accepted
 * and refused lists pin down which options may be combined.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct BadCase {
    std::vector<std::string> args;
    // A plain pointer, so it must refer to text that outlives the test registration; the table
    // uses string literals.
    const char* errorFragment;
};

// Holds no state; it ties the BadCase parameter to the TEST_P below.
class CommandLineBadOptions : public ::testing::TestWithParam<BadCase> {};

// A list that is wrongly accepted fails too: its error is empty, and no fragment in the table can
// be found in an empty string.
TEST_P(CommandLineBadOptions, AreReportedWithWhatWasWrong) {
    const CommandLine cl = CommandLine::Parse(GetParam().args);
    EXPECT_NE(cl.error.find(GetParam().errorFragment), std::string::npos) << cl.error;
}

// A bad value must be named even when the combination is also wrong: `--seconds abc` expects "got
// 'abc'", while the well-formed `--seconds 3` expects the complaint that --headless is missing.
// That is why a row about a combination gives valid values. 99999999999 is more than 32 unsigned
// bits can hold, and `--ads --autoplay` shows that a following option is not swallowed as a value.
// Test names come from the row's position (Case0, Case1 and so on), so a row inserted in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineBadOptions,
    ::testing::Values(
        BadCase{{"--bogus"}, "unknown option '--bogus'"}, BadCase{{"--data-dir"}, "--data-dir needs a value"},
        BadCase{{"--seconds", "abc"}, "got 'abc'"}, BadCase{{"--seconds", "-1"}, "--seconds"},
        BadCase{{"--seconds", "2s"}, "got '2s'"}, BadCase{{"--headless", "--seconds", "nan"}, "got 'nan'"},
        BadCase{{"--headless", "--seconds", "NaN"}, "got 'NaN'"},
        BadCase{{"--headless", "--seconds", "nan(0x1)"}, "got 'nan(0x1)'"},
        BadCase{{"--headless", "--seconds", "inf"}, "got 'inf'"}, BadCase{{"--seed", "-3"}, "--seed"},
        BadCase{{"--seed", "99999999999"}, "--seed"},
        BadCase{{"--headless", "--levels", "0"}, "--levels needs a whole number"},
        BadCase{{"--headless", "--autoplay", "--levels", "3x"}, "got '3x'"},
        BadCase{{"--headless", "--weapon", "candyrope"}, "got 'candyrope'"},
        BadCase{{"--headless", "--weapon", "None"}, "--weapon needs one of"},
        BadCase{{"--headless", "--weapon"}, "--weapon needs a value"},
        BadCase{{"--headless", "--content"}, "--content needs a value"},
        BadCase{{"--headless", "--ads"}, "--ads needs a value"},
        BadCase{{"--ads", "--autoplay"}, "--ads needs a profile name, got '--autoplay'"},
        BadCase{{"--region", "eu"}, "--region needs gdpr, other or unknown, got 'eu'"},
        BadCase{{"--consent", "yes"}, "--consent needs accept or decline, got 'yes'"},
        BadCase{{"--autoplay", "--levels", "2"}, "--levels needs --headless"},
        BadCase{{"--seconds", "3"}, "--seconds needs --headless"},
        BadCase{{"--headless", "--drag"}, "--drag is for the window"}, BadCase{{"--drag", "--autoplay"}, "two fingers"},
        BadCase{{"--headless", "--levels", "2"}, "--levels needs --autoplay"},
        BadCase{{"--headless", "--level", "busstop"}, "got 'busstop'"}, BadCase{{"--level"}, "--level needs a value"},
        BadCase{{"--headless", "--watch"}, "--watch is for the window"},
        BadCase{{"--check-framing"}, "--check-framing needs --headless --autoplay"},
        BadCase{{"--headless", "--check-framing"}, "--check-framing needs"},
        BadCase{{"--headless", "--autoplay", "--seconds", "3"}, "--seconds is for a run without --autoplay"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return "Case" + std::to_string(info.index); });

// --seconds is accepted with --headless and without --autoplay; the table above refuses it when
// --headless is missing or --autoplay is present.
TEST(CommandLine, GoodOptionsAreRead) {
    const CommandLine cl =
        CommandLine::Parse({"--headless", "--data-dir", "/tmp/x", "--seconds", "2.5", "--seed", "9"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_FLOAT_EQ(cl.seconds, 2.5f);
    EXPECT_EQ(cl.seed, 9u);
    EXPECT_FALSE(cl.help);
    EXPECT_TRUE(cl.headless);
}

// Without --headless the game opens a window: the finger and the run's set-up options apply there.
TEST(CommandLine, WindowTakesTheFingerAndTheRunsSetUp) {
    const CommandLine cl =
        CommandLine::Parse({"--autoplay", "--weapon", "Plunger", "--seed", "3", "--content", "/tmp/c"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_FALSE(cl.headless);
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.weapon, WeaponType::Plunger);
    EXPECT_EQ(cl.seed, 3u);
    // The held drag gets its own list because --drag together with --autoplay is refused.
    const CommandLine drag = CommandLine::Parse({"--drag"});
    EXPECT_TRUE(drag.error.empty()) << drag.error;
    EXPECT_TRUE(drag.heldDrag);
}

TEST(CommandLine, HeadlessAutoplayOptionsAreRead) {
    const CommandLine cl = CommandLine::Parse({"--headless", "--autoplay", "--levels", "5", "--seed", "7", "--weapon",
                                               "ElectricGun", "--data-dir", "/tmp/d", "--content", "/tmp/c"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.headless);
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.levels, 5);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.weapon, WeaponType::ElectricGun);
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(cl.contentDir, std::filesystem::path("/tmp/c"));
    // An unset optional tells "not given" apart from any real level, so a caller can choose its
    // own start.
    EXPECT_FALSE(cl.level.has_value());
    EXPECT_FALSE(cl.checkFraming);
    // --check-framing is accepted here because both --headless and --autoplay are present; the
    // table refuses it with either neither or just the first.
    const CommandLine from = CommandLine::Parse({"--headless", "--autoplay", "--check-framing", "--level", "BusStop"});
    EXPECT_TRUE(from.error.empty()) << from.error;
    EXPECT_EQ(from.level, LevelName::BusStop);
    EXPECT_TRUE(from.checkFraming);
    // --watch is refused with --headless, so it is tried in a window list.
    const CommandLine window = CommandLine::Parse({"--level", "Level7", "--watch"});
    EXPECT_TRUE(window.error.empty()) << window.error;
    EXPECT_EQ(window.level, LevelName::Level7) << "the window starts there too";
    EXPECT_TRUE(window.watch);
}

TEST(CommandLine, HeadlessDefaultsPlayThreeLevelsWithTheStoredWeapon) {
    const CommandLine cl = CommandLine::Parse({"--headless", "--autoplay"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.levels, 3);
    // The weapon stays unset rather than taking a default value, which leaves the choice to
    // whoever uses the parsed result.
    EXPECT_FALSE(cl.weapon.has_value());
    EXPECT_FALSE(cl.contentDir.has_value());
}

// The list is kept by hand: a new option is checked here after it has been added to it.
TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = CommandLine::Usage();
    for (const char* option : {"--data-dir", "--seconds", "--seed", "--headless", "--autoplay", "--levels", "--weapon",
                               "--content", "--drag", "--help", "--level", "--check-framing", "--watch", "--ads",
                               "--region", "--consent", "--skip-splash"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, AdAndConsentOptionsAreRead) {
    const CommandLine cl =
        CommandLine::Parse({"--headless", "--autoplay", "--ads", "flaky", "--region", "gdpr", "--consent", "decline"});
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.ads, "flaky");
    EXPECT_EQ(cl.region, "gdpr");
    EXPECT_EQ(cl.consent, "decline");
    // With nothing given, ads falls back to the profile "fill", while region and consent use an
    // empty string to mean "not given".
    const CommandLine plain = CommandLine::Parse({"--headless"});
    EXPECT_EQ(plain.ads, "fill");
    EXPECT_TRUE(plain.region.empty() && plain.consent.empty()) << "the settings file and the dialog decide";
}

}  // namespace
