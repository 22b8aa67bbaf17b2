#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/store/EventOutbox.h"
#include "support/TempDir.h"

namespace {

// What a profile must show over ten autoplayed levels besides the shared checks.
struct Expect {
    const char* profile;
    bool adsShown;    // some full-screen ad came on screen
    bool rewardPaid;  // some reward was paid
};

class AdFaultMatrix : public ::testing::TestWithParam<Expect> {};

// Whatever the ad networks do, ten levels complete: each level's next-level callback runs once,
// the game runs at full speed the frame after every ad, and no reward is paid twice or unwatched
// (the ledger's checks; any breach fails the run).
TEST_P(AdFaultMatrix, TenLevelsCompleteAndEveryAdCheckHolds) {
    const Expect e = GetParam();
    TempDir dir;
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = 10;
    options.seed = 11;
    options.ads = e.profile;
    options.dataDir = dir.Path();
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    std::string adsLine;
    for (const std::string& l : lines)
        if (l.starts_with("ads (")) adsLine = l;
    ASSERT_EQ(result.exitCode, 0) << adsLine << "\n" << result.stuck;
    EXPECT_EQ(result.levels.size(), 10u);
    EXPECT_TRUE(result.adViolations.empty()) << adsLine;
    const AdsLedger::Figures& f = result.ads;
    EXPECT_EQ(f.profile, e.profile);
    EXPECT_EQ(f.levelsCompleted, 10);
    EXPECT_EQ(f.nextLevelLoads, 10);
    EXPECT_EQ(f.interstitials + f.rewarded + f.appOpen > 0, e.adsShown) << adsLine;
    EXPECT_EQ(f.rewardsPaid > 0, e.rewardPaid) << adsLine;
    EXPECT_EQ(f.rewardsPaid, f.rewardsEarned);
    EXPECT_GT(f.rewardedAsked, 0);
    std::printf("%s\n", adsLine.c_str());
}

INSTANTIATE_TEST_SUITE_P(Profiles, AdFaultMatrix,
                         ::testing::Values(Expect{"fill", true, true}, Expect{"nofill", false, false},
                                           Expect{"slow", true, true}, Expect{"offline", false, false},
                                           Expect{"noinit", false, false}, Expect{"showfail", false, false},
                                           Expect{"early-close", true, false}, Expect{"flaky", true, true}),
                         [](const auto& info) {
                             std::string name = info.param.profile;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(AdProfileOption, AnUnknownProfileIsABadOptionThatNamesTheFile) {
    TempDir dir;
    HeadlessGame::Options options;
    options.autoplay = true;
    options.ads = "sometimes";
    options.dataDir = dir.Path();
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("--ads sometimes: ad profiles "), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("no profile \"sometimes\""), std::string::npos) << lines.front();
}

}  // namespace
