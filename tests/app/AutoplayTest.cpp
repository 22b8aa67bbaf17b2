#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreOpener.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    HeadlessGame::Result result;
    std::vector<std::string> lines;
    int kills() const {
        return std::accumulate(result.levels.begin(), result.levels.end(), 0,
                               [](int n, const LevelReport& r) { return n + r.kills; });
    }
    int shattered() const {
        return std::accumulate(result.levels.begin(), result.levels.end(), 0,
                               [](int n, const LevelReport& r) { return n + r.shattered; });
    }
};

Played Play(const fs::path& dir, std::optional<WeaponType> weapon = std::nullopt, uint32_t seed = 1, int levels = 3) {
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.weapon = weapon;
    options.dataDir = dir;
    Played run;
    run.result = HeadlessGame::Play(options, [&](const std::string& line) { run.lines.push_back(line); });
    return run;
}

// "design Gameplay:Level:1:Start", in arrival order.
std::vector<std::string> LevelEvents(const fs::path& dir) {
    std::vector<std::string> events;
    for (const engine::OutboxRecord& r : engine::EventOutbox::Open(dir)->ReadAll())
        if (r.client == "GameAnalytics" && r.name.starts_with("Gameplay:Level:")) events.push_back(r.name);
    return events;
}

class AutoplayWeapons : public ::testing::TestWithParam<std::optional<WeaponType>> {};

// Three levels from a fresh install: progress, cash for every kill but a shattered statue, and
// each level's analytics.
TEST_P(AutoplayWeapons, ThreeLevelsCompleteAndTheStoreAndOutboxSaySo) {
    TempDir dir;
    const Played run = Play(dir.Path(), GetParam());
    ASSERT_EQ(run.result.exitCode, 0) << (run.lines.empty() ? "" : run.lines.back());
    ASSERT_EQ(run.result.levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.result.levels[static_cast<size_t>(i)].level, i + 1);
        EXPECT_GT(run.result.levels[static_cast<size_t>(i)].kills, 0);
    }
    auto store = engine::StoreOpener::Open(dir.Path());
    EXPECT_EQ(store->GetInt("levelsPlayed"), 3);
    EXPECT_EQ(store->GetInt("cash").value_or(0), 10 * (run.kills() - run.shattered()));  // never paid: no key
    // Only the freezing hand makes statues, and every one of its kills is one.
    if (GetParam() == WeaponType::FreezingHand) EXPECT_EQ(run.shattered(), run.kills());
    else EXPECT_EQ(run.shattered(), 0);
    const std::string weapon = GetParam() ? engine::EnumName(*GetParam()) : "CandyRope";
    EXPECT_EQ(run.result.weapon, weapon);
    if (GetParam()) {
        EXPECT_EQ(store->GetString("weaponEquipped"), weapon);
    }
    const std::vector<std::string> events = LevelEvents(dir.Path());
    for (const char* expected : {"Gameplay:Level:1:Start", "Gameplay:Level:1:Complete", "Gameplay:Level:2:Start",
                                 "Gameplay:Level:2:Complete", "Gameplay:Level:3:Start", "Gameplay:Level:3:Complete"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
}

INSTANTIATE_TEST_SUITE_P(Weapons, AutoplayWeapons,
                         ::testing::Values(std::nullopt, WeaponType::CandyRope, WeaponType::SpiderRope,
                                           WeaponType::ElectricGun, WeaponType::Plunger, WeaponType::Whip,
                                           WeaponType::Punch, WeaponType::SlimeGun, WeaponType::FreezingHand),
                         [](const auto& info) { return info.param ? engine::EnumName(*info.param) : std::string("Stored"); });

class AutoplayRepeats : public ::testing::TestWithParam<WeaponType> {};

// Each way of playing repeats frame for frame: the aimed shots, the thrown arm, the statues'
// flying pieces.
TEST_P(AutoplayRepeats, TheSameSeedGivesTheSameRun) {
    TempDir first, second;
    const Played a = Play(first.Path(), GetParam(), 3, 2);
    const Played b = Play(second.Path(), GetParam(), 3, 2);
    ASSERT_EQ(a.result.exitCode, 0) << (a.lines.empty() ? "" : a.lines.back());
    ASSERT_EQ(a.result.levels.size(), b.result.levels.size());
    for (size_t i = 0; i < a.result.levels.size(); ++i) {
        EXPECT_EQ(a.result.levels[i].kills, b.result.levels[i].kills) << i;
        EXPECT_EQ(a.result.levels[i].shattered, b.result.levels[i].shattered) << i;
        EXPECT_EQ(a.result.levels[i].completedFrame, b.result.levels[i].completedFrame) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, AutoplayRepeats,
                         ::testing::Values(WeaponType::Whip, WeaponType::Punch, WeaponType::SlimeGun,
                                           WeaponType::FreezingHand),
                         [](const auto& info) { return engine::EnumName(info.param); });

TEST(Autoplay, TheSameSeedGivesTheSameRun) {
    TempDir first, second;
    const Played a = Play(first.Path(), std::nullopt, 5);
    const Played b = Play(second.Path(), std::nullopt, 5);
    ASSERT_EQ(a.result.exitCode, 0);
    ASSERT_EQ(a.result.levels.size(), b.result.levels.size());
    for (size_t i = 0; i < a.result.levels.size(); ++i) {
        EXPECT_EQ(a.result.levels[i].kills, b.result.levels[i].kills) << i;
        EXPECT_EQ(a.result.levels[i].cash, b.result.levels[i].cash) << i;
        EXPECT_EQ(a.result.levels[i].completedFrame, b.result.levels[i].completedFrame) << i;
    }
    EXPECT_EQ(a.result.frames, b.result.frames);
}

TEST(Autoplay, ARunGoesOnFromTheStoredProgress) {
    TempDir dir;
    ASSERT_EQ(Play(dir.Path(), std::nullopt, 1, 1).result.exitCode, 0);
    const Played more = Play(dir.Path(), std::nullopt, 1, 1);
    ASSERT_EQ(more.result.exitCode, 0);
    ASSERT_EQ(more.result.levels.size(), 1u);
    EXPECT_EQ(more.result.levels[0].level, 2);
    EXPECT_EQ(engine::StoreOpener::Open(dir.Path())->GetInt("levelsPlayed"), 2);
}

TEST(Autoplay, ALevelThatDoesNotCompleteInTimeStopsTheRunAsStuck) {
    TempDir dir;
    HeadlessGame::Options options;
    options.autoplay = true;
    options.dataDir = dir.Path();
    options.levelTimeout = 1;  // no level is cleared in a game second
    options.skipSplash = true;  // the splash's 7.5 s would count as no level in play
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.levels.empty());
    EXPECT_TRUE(result.stuck.starts_with("level 1 stuck: not complete after")) << result.stuck;
}

TEST(Autoplay, WithoutAutoplayTheSceneRunsItsSecondsUntouched) {
    TempDir dir;
    HeadlessGame::Options options;
    options.seconds = 2;
    options.dataDir = dir.Path();
    const HeadlessGame::Result result = HeadlessGame::Play(options, [](const std::string&) {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.levels.empty());
    EXPECT_EQ(result.frames, 120u);
    EXPECT_EQ(result.levelsPlayed, 0);
}

TEST(Autoplay, AContentFolderThatIsNotThereIsABadOption) {
    TempDir dir;
    HeadlessGame::Options options;
    options.autoplay = true;
    options.dataDir = dir.Path();
    options.contentDir = dir.Path() / "nowhere";
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("is not a folder"), std::string::npos);
}

}  // namespace
