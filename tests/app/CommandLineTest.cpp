#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct BadCase {
    std::vector<std::string> args;
    const char* errorFragment;
};

class CommandLineBadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineBadOptions, AreReportedWithWhatWasWrong) {
    const CommandLine cl = CommandLine::Parse(GetParam().args);
    EXPECT_NE(cl.error.find(GetParam().errorFragment), std::string::npos) << cl.error;
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineBadOptions,
                         ::testing::Values(BadCase{{"--bogus"}, "unknown option '--bogus'"},
                                           BadCase{{"--data-dir"}, "--data-dir needs a value"},
                                           BadCase{{"--seconds", "abc"}, "got 'abc'"},
                                           BadCase{{"--seconds", "-1"}, "--seconds"},
                                           BadCase{{"--seconds", "2s"}, "got '2s'"},
                                           BadCase{{"--seed", "-3"}, "--seed"},
                                           BadCase{{"--seed", "99999999999"}, "--seed"}),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLine, GoodOptionsAreRead) {
    const CommandLine cl =
        CommandLine::Parse({"--data-dir", "/tmp/x", "--seconds", "2.5", "--seed", "9"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_FLOAT_EQ(cl.seconds, 2.5f);
    EXPECT_EQ(cl.seed, 9u);
    EXPECT_FALSE(cl.help);
}

}  // namespace
