#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/content/Resources.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "ui/ShopTutorial.h"

namespace {

namespace fs = std::filesystem;

// One finished run with its printed lines; the totals are added up from the level reports each
// time they are asked for.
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

// Without a weapon no choice is forced and the game uses what is stored or its default. The same
// dir given again carries on from the earlier run.
Played Play(const fs::path& dir, std::optional<WeaponType> weapon = std::nullopt, uint32_t seed = 1, int levels = 3) {
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.weapon = weapon;
    options.dataDir = dir;
    Played run;
    // The callback writes into run by reference, which works because the lines arrive while Play
    // is still running.
    run.result = HeadlessGame::Play(options, [&](const std::string& line) { run.lines.push_back(line); });
    return run;
}

// "design Gameplay:Level:1:Start", in arrival order.
std::vector<std::string> LevelEvents(const fs::path& dir) {
    // Read back from disk after the run, so an event counts only if it reached the outbox. Records
    // of other clients and other design events are left out.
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
    // The last printed line serves as the failure message; calling back() on an empty vector would
    // be undefined, hence the check.
    ASSERT_EQ(run.result.exitCode, 0) << (run.lines.empty() ? "" : run.lines.back());
    ASSERT_EQ(run.result.levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.result.levels[static_cast<size_t>(i)].level, i + 1);
        EXPECT_GT(run.result.levels[static_cast<size_t>(i)].kills, 0);
    }
    auto store = engine::StoreOpener::Open(dir.Path());
    EXPECT_EQ(store->GetInt("levelsPlayed"), 3);
    // Ten for each kill that left no statue: 12 kills with 2 shattered would give 100. With the
    // freezing hand the sum is 0 and the key is absent, which value_or turns into 0.
    EXPECT_EQ(store->GetInt("cash").value_or(0), 10 * (run.kills() - run.shattered()));  // never paid: no key
    // Only the freezing hand makes statues, and every one of its kills is one.
    if (GetParam() == WeaponType::FreezingHand) EXPECT_EQ(run.shattered(), run.kills());
    else EXPECT_EQ(run.shattered(), 0);
    // A fresh install with no weapon chosen has the CandyRope in hand.
    const std::string weapon = GetParam() ? engine::EnumName(*GetParam()) : "CandyRope";
    EXPECT_EQ(run.result.weapon, weapon);
    // A weapon given as an option is also stored as equipped; nothing is claimed about the key
    // when none was given.
    if (GetParam()) {
        EXPECT_EQ(store->GetString("weaponEquipped"), weapon);
    }
    const std::vector<std::string> events = LevelEvents(dir.Path());
    // Looks for presence alone; the order of these events is checked by the ten-level test.
    for (const char* expected : {"Gameplay:Level:1:Start", "Gameplay:Level:1:Complete", "Gameplay:Level:2:Start",
                                 "Gameplay:Level:2:Complete", "Gameplay:Level:3:Start", "Gameplay:Level:3:Complete"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
}

INSTANTIATE_TEST_SUITE_P(Weapons, AutoplayWeapons,
                         ::testing::Values(std::nullopt, WeaponType::CandyRope, WeaponType::SpiderRope,
                                           WeaponType::ElectricGun, WeaponType::Plunger, WeaponType::Whip,
                                           WeaponType::Punch, WeaponType::SlimeGun, WeaponType::FreezingHand),
                         [](const auto& info) {
                             // Test names must be unique and cannot be empty, so the case without
                             // a weapon needs a name of its own.
                             return info.param ? engine::EnumName(*info.param) : std::string("Stored");
                         });

class AutoplayRepeats : public ::testing::TestWithParam<WeaponType> {};

// Each way of playing repeats frame for frame: the aimed shots, the thrown arm, the statues'
// flying pieces.
TEST_P(AutoplayRepeats, TheSameSeedGivesTheSameRun) {
    // Two folders, because in a shared one the second run would start at the level where the first
    // stopped.
    TempDir first, second;
    const Played a = Play(first.Path(), GetParam(), 3, 2);
    const Played b = Play(second.Path(), GetParam(), 3, 2);
    ASSERT_EQ(a.result.exitCode, 0) << (a.lines.empty() ? "" : a.lines.back());
    // Fatal, since the loop uses the index from a's levels on b's as well.
    ASSERT_EQ(a.result.levels.size(), b.result.levels.size());
    for (size_t i = 0; i < a.result.levels.size(); ++i) {
        EXPECT_EQ(a.result.levels[i].kills, b.result.levels[i].kills) << i;
        EXPECT_EQ(a.result.levels[i].shattered, b.result.levels[i].shattered) << i;
        // Two runs can agree on kills and still drift in timing; the completion frame shows that.
        EXPECT_EQ(a.result.levels[i].completedFrame, b.result.levels[i].completedFrame) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, AutoplayRepeats,
                         ::testing::Values(WeaponType::Whip, WeaponType::Punch, WeaponType::SlimeGun,
                                           WeaponType::FreezingHand),
                         [](const auto& info) { return engine::EnumName(info.param); });

// The same promise for the default weapon, with seed 5 over three levels, and here cash and the
// total frame count must agree too.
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

// Every design event of the run, in arrival order.
std::vector<std::string> DesignEvents(const fs::path& dir) {
    std::vector<std::string> events;
    // Chosen by kind as well as client, so other sorts of analytics records do not disturb the
    // comparison of two runs.
    for (const engine::OutboxRecord& r : engine::EventOutbox::Open(dir)->ReadAll())
        if (r.client == "GameAnalytics" && r.kind == "design") events.push_back(r.name);
    return events;
}

// Ten levels through the HUD: each completion runs the banner and fade, which makes the next
// level; on the first screen the finger watches an ad for the first locked chapter and then picks
// the chapter in hand; it visits the settings once, by tapping, and closes them again; every third
// level it watches the cash panel's ad; it follows the shop tutorial, buys once the counter shows a
// price, and (seed 3) skips the offer after the fifth level.
TEST(Autoplay, TenLevelsGoThroughTheHudsSequenceInOrderAndTheSameSeedRepeatsThem) {
    TempDir first, second;
    const Played a = Play(first.Path(), std::nullopt, 3, 10);
    ASSERT_EQ(a.result.exitCode, 0) << (a.lines.empty() ? "" : a.lines.back());
    ASSERT_EQ(a.result.levels.size(), 10u);
    EXPECT_TRUE(a.result.visitedSettings);
    // The locked chapter's ad and the chapter in hand; the settings button and the panel's close;
    // the shop looked into and closed; the shop tutorial's hand and the punch's free button; the
    // shop again and a buy once the counter showed the price; the offer's skip; after levels 3, 6
    // and 9 the cash counter and the cash panel's ad, which pays and closes the panel.
    EXPECT_EQ(a.result.ads.rewardedAsked, 1 + 3);
    EXPECT_EQ(a.result.ads.rewardsPaid, 1 + 3);
    EXPECT_EQ(a.result.menuTaps, 2 + 2 + 2 + 2 + 2 + 1 + 2 * 3);
    ASSERT_EQ(a.result.chaptersUnlockedByAd, std::vector<std::string>{"SpiderRope"});
    ASSERT_EQ(a.result.purchases.size(), 1u);
    EXPECT_EQ(a.result.purchases[0].weapon, "ElectricGun") << "the cheapest weapon still locked";
    EXPECT_EQ(a.result.purchases[0].price, 500);
    EXPECT_EQ(a.result.weapon, "ElectricGun") << "the weapon bought, in hand";
    EXPECT_EQ(a.result.offersShown, 1);
    EXPECT_EQ(a.result.offersSkipped, 1);
    EXPECT_TRUE(a.result.shopTutorialDone);
    EXPECT_NE(a.lines.back().find("settings visited, shop tutorial done, 1 weapon bought (ElectricGun 500), 1 offer "
                                  "shown (0 accepted, 1 skipped), 1 chapter unlocked by ad (SpiderRope)"),
              std::string::npos)
        << a.lines.back();
    std::vector<std::string> expected;
    for (int n = 1; n <= 10; ++n) {
        expected.push_back("Gameplay:Level:" + std::to_string(n) + ":Start");
        expected.push_back("Gameplay:Level:" + std::to_string(n) + ":Complete");
    }
    EXPECT_EQ(LevelEvents(first.Path()), expected);
    auto store = engine::StoreOpener::Open(first.Path());
    EXPECT_EQ(store->GetInt("levelsPlayed"), 10);
    EXPECT_EQ(store->GetInt("cash"), 10 * a.kills() + 3 * 200 - 500) << "the ads' cash in, the price off the balance";
    const auto design = DesignEvents(first.Path());
    const auto open = std::find(design.begin(), design.end(), "Gameplay:Shop:Open");
    EXPECT_NE(open, design.end());
    EXPECT_NE(std::find(open, design.end(), "Gameplay:Shop:Close"), design.end());
    const auto tutorial = std::find(design.begin(), design.end(), "Gameplay:Tutorial:Start");
    EXPECT_NE(std::find(tutorial, design.end(), "Gameplay:Tutorial:Complete"), design.end()) << "the shop tutorial ran";
    EXPECT_EQ(store->GetInt("isShopTutDone"), 1);
    EXPECT_EQ(store->GetInt("weaponUnlockPunch"), 1) << "given away by the tutorial";

    const Played b = Play(second.Path(), std::nullopt, 3, 10);
    EXPECT_EQ(DesignEvents(second.Path()), DesignEvents(first.Path()));
    EXPECT_EQ(b.result.frames, a.result.frames);
    EXPECT_EQ(b.result.menuTaps, a.result.menuTaps);
}

TEST(Autoplay, ARunGoesOnFromTheStoredProgress) {
    TempDir dir;
    ASSERT_EQ(Play(dir.Path(), std::nullopt, 1, 1).result.exitCode, 0);
    // The same folder again, with one level asked for: the run counts its own levels, so it
    // reports one, but the number of that level is 2.
    const Played more = Play(dir.Path(), std::nullopt, 1, 1);
    ASSERT_EQ(more.result.exitCode, 0);
    ASSERT_EQ(more.result.levels.size(), 1u);
    EXPECT_EQ(more.result.levels[0].level, 2);
    EXPECT_EQ(engine::StoreOpener::Open(dir.Path())->GetInt("levelsPlayed"), 2);
}

// A run that goes on from a stored progress past the second level, where the HUD shows its
// chapters button: the first screen's chapter ad brings nothing (the flaky network, seed 3), so
// the finger opens the chapter panel again from that button at a later stop and watches the ad of
// the same chapter, which unlocks it; the chapter in hand then starts that level over.
TEST(Autoplay, AChapterAdThatBringsNothingIsAskedForAgainThroughTheHudsChaptersButton) {
    TempDir dir;
    ASSERT_EQ(Play(dir.Path(), std::nullopt, 1, 3).result.exitCode, 0);
    const size_t before = DesignEvents(dir.Path()).size();
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = 2;
    options.seed = 3;
    options.ads = "flaky";
    options.dataDir = dir.Path();
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_EQ(result.exitCode, 0) << (lines.empty() ? "" : lines.back());
    const auto all = DesignEvents(dir.Path());
    const std::vector<std::string> design(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    const auto at = [&](const std::string& event, std::vector<std::string>::const_iterator from) {
        return std::find(from, design.end(), event);
    };
    const auto firstClick = std::find_if(design.begin(), design.end(), [](const std::string& e) {
        return e.starts_with("Gameplay:ChapterSelection:Unlock:") && e.ends_with(":Click");
    });
    ASSERT_NE(firstClick, design.end());
    const std::string weapon = firstClick->substr(33, firstClick->size() - 33 - 6);
    const std::string claim = "Gameplay:ChapterSelection:Unlock:" + weapon + ":Claim";
    const auto closed = at("Gameplay:ChapterSelection:Close", firstClick);
    ASSERT_NE(closed, design.end());
    ASSERT_EQ(at(claim, firstClick), at(claim, closed)) << "this seed's first chapter ad brings no reward";
    const auto reopened = at("Gameplay:HUD:Chapters:Click", closed);
    ASSERT_NE(reopened, design.end());
    EXPECT_NE(at("Gameplay:Level:4:Start", closed), design.end()) << "a level is played in between";
    EXPECT_LT(at("Gameplay:Level:4:Start", closed), reopened);
    const auto again = at("Gameplay:ChapterSelection:Unlock:" + weapon + ":Click", reopened);
    ASSERT_NE(again, design.end());
    EXPECT_EQ(at("Gameplay:ChapterSelection:Open", reopened), reopened + 1);
    const auto claimed = at(claim, again);
    ASSERT_NE(claimed, design.end());
    EXPECT_NE(at("Gameplay:ChapterSelection:Close", claimed), design.end());
    EXPECT_EQ(result.chaptersUnlockedByAd, std::vector<std::string>{weapon});
    EXPECT_EQ(engine::StoreOpener::Open(dir.Path())->GetInt("weaponUnlock" + weapon), 1);
    EXPECT_EQ(result.ads.restarts, 1) << "the reopened panel's close, and nothing else, started a level over";
    EXPECT_TRUE(result.adViolations.empty()) << lines[lines.size() - 2];
}

TEST(Autoplay, ALevelThatDoesNotCompleteInTimeStopsTheRunAsStuck) {
    TempDir dir;
    HeadlessGame::Options options;
    options.autoplay = true;
    options.dataDir = dir.Path();
    options.levelTimeout = 1;   // no level is cleared in a game second
    options.skipSplash = true;  // the splash's 7.5 s would count as no level in play
    // From the 22nd level every chapter is unlocked by progress, so the first screen holds no
    // chapter for the finger to watch an ad for (that wait too would count as no level in play).
    options.level = LevelName::Level22;
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.levels.empty());
    EXPECT_TRUE(result.stuck.starts_with("level 22 stuck: not complete after")) << result.stuck;
}

TEST(Autoplay, WithoutAutoplayTheSceneRunsItsSecondsUntouched) {
    TempDir dir;
    HeadlessGame::Options options;
    options.seconds = 2;
    options.dataDir = dir.Path();
    const HeadlessGame::Result result = HeadlessGame::Play(options, [](const std::string&) {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.levels.empty());
    // 2 s at 60 fixed steps a second.
    EXPECT_EQ(result.frames, 120u);
    EXPECT_EQ(result.levelsPlayed, 0);
}

// The fourth level's tutorial, left at its first step when the run ends, is not active in the
// next run of the same process (which the window tests and the tools do).
TEST(Autoplay, ARunEndedMidTutorialLeavesNoTutorialActiveForTheNext) {
    TempDir first, second;
    HeadlessGame::Options options;
    options.seconds = 2;
    options.skipSplash = true;
    options.level = LevelName::Level4;
    options.dataDir = first.Path();
    bool active = false;
    options.afterFrame = [&](engine::Engine&) { active = ShopTutorial::isTutorialActive; };
    ASSERT_EQ(HeadlessGame::Play(options, [](const std::string&) {}).exitCode, 0);
    ASSERT_TRUE(active) << "the tutorial waits for its tap when the run ends";
    options.level.reset();
    options.seconds = 0.1f;
    options.dataDir = second.Path();
    std::vector<bool> seen;
    options.afterFrame = [&](engine::Engine&) { seen.push_back(ShopTutorial::isTutorialActive); };
    ASSERT_EQ(HeadlessGame::Play(options, [](const std::string&) {}).exitCode, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.front());
}

// The shipped content in a folder of the test's own, its gameplay scene's weapon table row for
// the plunger replaced by `rows` (JSON objects, comma-separated; empty for none).
fs::path ContentWithPlungerRow(const TempDir& dir, const std::string& rows) {
    const fs::path content = dir / "content";
    // A full copy, so the edit below never touches the shipped content that other tests load.
    fs::copy(engine::Resources::DefaultContentRoot(), content, fs::copy_options::recursive);
    const fs::path scene = content / "scenes" / "Gameplay.json";
    std::string text = TempDir::Read(scene);
    // Matched as exact text, line break and indentation included, so reformatting the scene file
    // stops it from being found. The leading comma belongs to the match: it goes when the row
    // goes, and is put back in front of replacement rows, which keeps the JSON valid.
    const std::string plunger = R"(,
          {"weaponType": "Plunger", "objectsToEnable": ["Player/Main Camera/Plunger"]})";
    const size_t at = text.find(plunger);
    // An empty path tells the caller that there was no such row; without that the test would run
    // on unchanged content and prove nothing.
    if (at == std::string::npos) return {};
    text.replace(at, plunger.size(), rows.empty() ? "" : ", " + rows);
    TempDir::Write(scene, text);
    return content;
}

HeadlessGame::Result PlayWith(const TempDir& dir, const fs::path& content, WeaponType weapon,
                              std::vector<std::string>& lines) {
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = 1;
    options.weapon = weapon;
    // Data and content lie side by side in the test's folder, so what the run stores can be
    // checked apart from the copied content.
    options.dataDir = dir / "data";
    options.contentDir = content;
    return HeadlessGame::Play(options, [&](const std::string& line) { lines.push_back(line); });
}

// The refusal reads the scene's weapon table: no row, or a row that names no objects, is no group.
TEST(Autoplay, AWeaponWithoutAGroupInTheSceneIsABadOptionThatStoresAndSendsNothing) {
    for (const std::string rows : {"", R"({"weaponType": "Plunger", "objectsToEnable": []})"}) {
        SCOPED_TRACE(rows);
        TempDir dir;
        const fs::path content = ContentWithPlungerRow(dir, rows);
        ASSERT_FALSE(content.empty()) << "the shipped scene has no plunger row to replace";
        std::vector<std::string> lines;
        const HeadlessGame::Result result = PlayWith(dir, content, WeaponType::Plunger, lines);
        EXPECT_EQ(result.exitCode, 2);
        // A single line means the run was refused before it printed anything else.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(
            lines[0].starts_with("ragrail: --weapon Plunger: the gameplay scene has no weapon group for it "
                                 "yet; it has CandyRope, SpiderRope"))
            << lines[0];
        // The weapon must be checked before it is stored; otherwise a refused option would still
        // change what the next run has in hand.
        EXPECT_FALSE(engine::StoreOpener::Open(dir / "data")->HasKey("weaponEquipped"));
        EXPECT_TRUE(engine::EventOutbox::Open(dir / "data")->ReadAll().empty());
    }
}

// The counterpart of the refusal: the Punch row borrows the plunger's object, so what lets the
// weapon through is its row in the table, not an object made for it.
TEST(Autoplay, AWeaponGroupInTheSceneLetsThatWeaponThrough) {
    TempDir dir;
    const fs::path content =
        ContentWithPlungerRow(dir, R"({"weaponType": "Plunger", "objectsToEnable": ["Player/Main Camera/Plunger"]},
                {"weaponType": "Punch", "objectsToEnable": ["Player/Main Camera/Plunger"]})");
    ASSERT_FALSE(content.empty());
    std::vector<std::string> lines;
    const HeadlessGame::Result result = PlayWith(dir, content, WeaponType::Punch, lines);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.weapon, "Punch");
}

TEST(Autoplay, AContentFolderThatIsNotThereIsABadOption) {
    TempDir dir;
    HeadlessGame::Options options;
    options.autoplay = true;
    options.dataDir = dir.Path();
    // A name inside a new temporary folder, so nothing can be there by chance.
    options.contentDir = dir.Path() / "nowhere";
    std::vector<std::string> lines;
    const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("is not a folder"), std::string::npos);
}

}  // namespace
