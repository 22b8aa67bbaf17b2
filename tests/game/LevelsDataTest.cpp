/*
 * Checks the level list, the chapters and the scenes that ship with the game, and how a list entry
 * becomes a template. A LevelName is turned into a template name, GetPrefab asks the content store
 * for it, and Resources builds the object. The fixture registers the game's component types first,
 * and tests of failing lookups replace the content with a temporary folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/Scenes.h"
#include "game/ChaptersData.h"
#include "game/GameManager.h"
#include "game/LevelsData.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "support/FrameHarness.h"
#include "support/TempContent.h"
#include "ui/UI_ChapterSelection.h"

using namespace engine;

namespace {

// Pins the numbers behind the names, which do not follow the digits in them: Level54 is 56 and
// Level61 is 95. A value inserted in the middle keeps the sequence unbroken but shifts those after
// it, and the single checks catch that.
TEST(LevelNameTest, HasTheHundredAndSixValuesInOrderNamedAsTheirTemplates) {
    const auto values = EnumValues<LevelName>();
    ASSERT_EQ(values.size(), 106u);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(static_cast<int>(values[i]), static_cast<int>(i));
    EXPECT_EQ(LevelNameToString(LevelName::Level1), "Level1");
    EXPECT_EQ(static_cast<int>(LevelName::LevelBrain), 53);
    EXPECT_EQ(static_cast<int>(LevelName::Level54), 56);
    EXPECT_EQ(static_cast<int>(LevelName::AirSwim), 63);
    EXPECT_EQ(static_cast<int>(LevelName::Level61), 95);
    EXPECT_EQ(static_cast<int>(LevelName::WashingMachine), 105);
    EXPECT_EQ(EnumParse<LevelName>("BusStop"), LevelName::BusStop);
    EXPECT_EQ(EnumName(LevelName::HangingBuddies), "HangingBuddies");
    // Scenes are loaded by casting these values to build indices, so their numbers matter as well.
    EXPECT_EQ(static_cast<int>(Scenes::Splash), 0);
    EXPECT_EQ(static_cast<int>(Scenes::Gameplay), 1);
}

class LevelsDataTest : public ::testing::Test {
protected:
    // The harness is a member and therefore complete before this body runs, although it is
    // declared further down.
    LevelsDataTest() { RegisterGameContent(ComponentRegistry::Of(h.engine())); }
    test::FrameHarness h;
};

TEST_F(LevelsDataTest, TheShippedListNamesShippedTemplates) {
    auto list = Resources::LoadAsset<LevelsData>("LevelsData");
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->levels.empty());
    for (int i = 0; i < static_cast<int>(list->levels.size()); ++i) {
        Prefab level = list->GetPrefab(i);
        ASSERT_TRUE(level) << i;
        EXPECT_EQ(level.name(), LevelNameToString(list->levels[static_cast<size_t>(i)]));
        // Goes beyond the lookup: a template that is found but cannot be built gives null here.
        GameObject* root = Resources::Instantiate(level);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, level.name());
    }
}

TEST_F(LevelsDataTest, TheShippedListPlaysEveryLevelOnceInTheOrderOfTheirMaking) {
    auto list = Resources::LoadAsset<LevelsData>("LevelsData");
    ASSERT_TRUE(list);
    // One comparison covers length, order and duplicates: the list must equal the enum, value for
    // value.
    EXPECT_EQ(list->levels, EnumValues<LevelName>());
}

// A chapter per weapon, opened by growing progress, and the coming-soon slot last.
TEST_F(LevelsDataTest, TheShippedChaptersAreTheWeaponsInUnlockOrder) {
    auto list = Resources::LoadAsset<LevelsData>("LevelsData");
    auto chapters = Resources::LoadAsset<ChaptersData>("ChaptersData");
    ASSERT_TRUE(chapters);
    ASSERT_GE(chapters->chapters.size(), 2u);
    std::set<WeaponType> weapons;
    // Starts below 0 so that the first chapter, which unlocks at 0, passes the same strict
    // comparison as the later ones.
    int previousUnlock = -1;
    for (size_t i = 0; i < chapters->chapters.size(); ++i) {
        const Chapter& chapter = chapters->chapters[i];
        SCOPED_TRACE(chapter.chapterName);
        EXPECT_FALSE(chapter.chapterName.empty());
        EXPECT_FALSE(chapter.icon.empty());
        // Compares addresses, not contents: the chapter must refer to the very object that
        // LoadAsset returned above.
        EXPECT_EQ(chapter.levels.get(), list.get()) << "assets are shared";
        EXPECT_TRUE(weapons.insert(chapter.weaponType).second) << "one chapter per weapon";
        const bool last = i + 1 == chapters->chapters.size();
        EXPECT_EQ(chapter.weaponType == WeaponType::None, last) << "only the last slot is coming soon";
        if (last) {
            // The closing slot has no unlock level and would break the rising order, so it leaves
            // the loop before those checks.
            EXPECT_EQ(chapter.levelToUnlock, -1);
            continue;
        }
        EXPECT_GT(chapter.levelToUnlock, previousUnlock);
        // An unlock level at or past the end of the list could not be matched to a level in it.
        EXPECT_LT(chapter.levelToUnlock, static_cast<int>(list->levels.size()));
        previousUnlock = chapter.levelToUnlock;
    }
    EXPECT_EQ(chapters->chapters.front().levelToUnlock, 0) << "the first chapter is open from the start";
    // The set also contains None from the last slot, which the enum counts too, so the two sizes
    // can be equal.
    EXPECT_EQ(weapons.size(), EnumValues<WeaponType>().size()) << "every weapon has its chapter";
}

TEST_F(LevelsDataTest, TheShippedScenesLoadByBuildIndex) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow(static_cast<int>(Scenes::Splash)));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    // Unlike LoadSceneNow, this takes effect during the next step, so the active scene is checked
    // after it.
    SceneManager::LoadScene(static_cast<int>(Scenes::Gameplay));
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay");
    h.Step();  // the scene's first frame: the game manager opens the chapter panel
    // Comparing with an empty list, not a count, prints the unexpected messages on failure.
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{});
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameManager::Instance->currentLvl) << "play waits behind the chapter panel";
    EXPECT_NE(h.world().FindObjectOfType<UI_ChapterSelection>(), nullptr);
}

TEST_F(LevelsDataTest, GetPrefabAsksTheStoreEveryCallAndYieldsNoneForAMissingTemplate) {
    TempContent content;
    content.Write("levels/Level2.json", R"({"name": "Level2"})");
    LevelsData data;
    // Level2 has a file in the temporary folder and Level1 never gets one, so index 1 is valid in
    // the list but has no template.
    data.levels = {LevelName::Level2, LevelName::Level1};
    EXPECT_TRUE(data.GetPrefab(0));
    content.Remove("levels/Level2.json");
    // Starts after the successful call. Each of the four failing calls then adds one error: the
    // store reports a missing template, the list an index outside 0 to 1.
    LogCapture log;
    EXPECT_FALSE(data.GetPrefab(0)) << "a template removed since the last call is gone";
    EXPECT_FALSE(data.GetPrefab(1));
    EXPECT_FALSE(data.GetPrefab(2));
    EXPECT_FALSE(data.GetPrefab(-1));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"content: missing template: no template named \"Level2\"",
                                        "content: missing template: no template named \"Level1\"",
                                        "LevelsData: no level at index 2 (the list has 2)",
                                        "LevelsData: no level at index -1 (the list has 2)"}));
}

TEST_F(LevelsDataTest, LevelDataNamesALevel) {
    TempContent content;
    // The "name" field is read as a LevelName value and is independent of the asset's own name,
    // Entry.
    content.Write("Entry.json", R"({"type": "LevelData", "name": "BusStop"})");
    auto entry = Resources::LoadAsset<LevelData>("Entry");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, LevelName::BusStop);
}

}  // namespace
