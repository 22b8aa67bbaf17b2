/*
 * Checks how a level moves through its stages and what it sets up around itself. A death raises an
 * event that the level listens to; it tests the current stage and, if that is clear, raises
 * MoveToNextStage and advances its index by one. Other tests cover the work done at creation (rig
 * and sky), the work left to the first frame (analytics, tutorial, ad request) and Set, which
 * hands stages to the stops of the path. Events, preferences and several flags are static, so the
 * order in which a test sets them up matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/SkyboxData.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/math/Quat.h"
#include "support/LevelFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// The shortest path used here, one stop and a finish, for tests in which the route itself does not
// matter.
const std::vector<PathPoint> kTwoPoints = {{{0, 0, 0}, PathActions::Stop}, {{0, 0, 5}, PathActions::Finish}};

TEST_F(LevelTest, EachStageClearRaisesMoveToNextStageOnceAndAdvancesByOne) {
    CharacterStates* a = MakeCharacter("A");
    CharacterStates* b = MakeCharacter("B");
    CharacterStates* c = MakeCharacter("C");
    Level* level = MakeLevel(kTwoPoints, [&](Level& l) { l.stages = {StageOf({a, b}), StageOf({c})}; });
    // Created after the level, so it counts just the raises caused by the deaths below.
    RaiseCounter moves(EventManager::Movement::MoveToNextStage);

    // B is still alive in the first stage, so this death must neither raise the event nor move the
    // index.
    Kill(a);
    EXPECT_EQ(moves.count, 0);
    EXPECT_EQ(level->currentStageNum, 0);
    Kill(b);
    EXPECT_EQ(moves.count, 1);
    EXPECT_EQ(level->currentStageNum, 1);
    Kill(c);
    EXPECT_EQ(moves.count, 2);
    EXPECT_EQ(level->currentStageNum, 2) << "the number of stages itself once all are clear";

    // A death reported after the last stage: there is no current stage to test.
    EventManager::HitEvents::CharacterDeath.Raise(nullptr);
    // The index is now 2 with two stages, so it points past the end. The check must answer false
    // here instead of reading a stage, or the stray death would advance the level again.
    EXPECT_FALSE(level->CheckIfStageClear());
    EXPECT_EQ(moves.count, 2);
    EXPECT_EQ(level->currentStageNum, 2);
}

TEST_F(LevelTest, ADeathInALaterStageAdvancesNothingUntilTheCurrentOneIsClear) {
    CharacterStates* first = MakeCharacter("First");
    CharacterStates* later = MakeCharacter("Later");
    Level* level = MakeLevel(kTwoPoints, [&](Level& l) { l.stages = {StageOf({first}), StageOf({later})}; });
    RaiseCounter moves(EventManager::Movement::MoveToNextStage);

    Kill(later);
    EXPECT_EQ(moves.count, 0);
    EXPECT_EQ(level->currentStageNum, 0);
    // Both stages are clear after this death, yet the index goes from 0 to 1 and not to 2.
    Kill(first);
    EXPECT_EQ(moves.count, 1) << "one step per death, even when the next stage is clear too";
    EXPECT_EQ(level->currentStageNum, 1);
}

// A stage is held by living characters, so an empty list is clear. The second stage shows the
// other way to become clear: its character is destroyed without having died.
TEST_F(LevelTest, AStageWithoutCharactersIsClearAndAGoneCharacterNoLongerHoldsIt) {
    CharacterStates* gone = MakeCharacter("Gone");
    Level* level = MakeLevel(kTwoPoints, [&](Level& l) { l.stages = {Stage{}, StageOf({gone})}; });
    EXPECT_TRUE(level->CheckIfStageClear());
    EXPECT_FALSE(level->CheckIfSpecificStageClear(level->stages[1]));
    engine::Destroy(&gone->gameObject());
    h.Step();
    EXPECT_TRUE(level->CheckIfSpecificStageClear(level->stages[1]));
}

TEST_F(LevelTest, TheLevelStopsListeningWhenItIsRemoved) {
    CharacterStates* a = MakeCharacter("A");
    Level* level = MakeLevel(kTwoPoints, [&](Level& l) { l.stages = {StageOf({a})}; });
    engine::Destroy(&level->gameObject());
    // The removal takes effect during this step, so the level has to be gone before the kill. The
    // character is an object of its own and can still die afterwards.
    h.Step();
    RaiseCounter moves(EventManager::Movement::MoveToNextStage);
    Kill(a);
    EXPECT_EQ(moves.count, 0);
    // The event is static and outlives the level, so a listener left behind would be called for a
    // level that no longer exists.
    EXPECT_EQ(EventManager::HitEvents::CharacterDeath.ListenerCount(), 0u);
}

TEST_F(LevelTest, CreatingTheLevelPutsTheRigAtTheFirstPointFacingTheSecondAtItsOwnHeight) {
    PlatformsMover* rig = MakeRig();
    // A position away from both points, so the result can only come from the level. The rig must
    // exist first, because the level places it while being created.
    rig->transform().SetPosition({9, 9, 9});
    MakeLevel({{{2, 0, 1}, PathActions::Stop}, {{5, 4, 5}, PathActions::Finish}});
    EXPECT_TRUE(Vec3::ApproxEqual(rig->transform().position(), {2, 0, 1}));
    // The way from (2, 0, 1) to (5, 4, 5) is (3, 4, 4). Dropping the height leaves (3, 0, 4), of
    // length 5, so the rig faces (0.6, 0, 0.8) and does not tilt upwards.
    EXPECT_TRUE(Vec3::ApproxEqual(rig->transform().forward(), Vec3{3, 0, 4}.Normalized()))
        << "turned about the vertical axis only";
    EXPECT_EQ(rig->currPoint, 0);
    EXPECT_EQ(rig->path.size(), 2u);
}

struct SkyCase {
    // Used as the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    SkyBoxType type;
    const char* expected;  // material name, or null for none
};

class LevelSkyTest : public LevelTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(LevelSkyTest, SetsTheSceneSkyFromTheFirstMatchingRow) {
    auto table = std::make_shared<SkyboxData>();
    auto material = [](const char* n) { return std::make_shared<const engine::Material>(n); };
    // Type2 has two rows, to show that the first one wins, and Type5 has none.
    table->skyboxDatas = {{SkyBoxType::Type2, engine::AssetRef<engine::Material>("Dusk", material("Dusk"))},
                          {SkyBoxType::Type2, engine::AssetRef<engine::Material>("Later", material("Later"))},
                          {SkyBoxType::Type4, engine::AssetRef<engine::Material>("Grey", material("Grey"))}};
    // The sky is global state. Starting from a known material makes the unmapped case meaningful:
    // null then means the level cleared the old sky, not that none was ever set.
    engine::RenderSettings::SetSkybox(std::make_shared<engine::Material>("Old"));
    MakeLevel(kTwoPoints, [&](Level& l) {
        l._skyboxData = engine::AssetRef<SkyboxData>("Skies", table);
        l.skyboxType = GetParam().type;
    });
    auto sky = engine::RenderSettings::skybox();
    if (!GetParam().expected) {
        EXPECT_EQ(sky, nullptr);
        return;
    }
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Types, LevelSkyTest,
                         ::testing::Values(SkyCase{"Mapped", SkyBoxType::Type4, "Grey"},
                                           SkyCase{"FirstOfTwo", SkyBoxType::Type2, "Dusk"},
                                           SkyCase{"Unmapped", SkyBoxType::Type5, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, TheShippedSkyTableHasAMaterialForEveryType) {
    auto table = engine::Resources::LoadAsset<SkyboxData>("SkyboxData");
    ASSERT_TRUE(table);
    // Walks the enum and not the table's rows, so a type added without a row fails here.
    for (SkyBoxType type : engine::EnumValues<SkyBoxType>()) {
        auto sky = table->GetSkybox(type);
        ASSERT_NE(sky, nullptr) << engine::EnumName(type);
        EXPECT_FALSE(sky->name.empty());
    }
}

TEST_F(LevelTest, ItsFirstFrameSendsTheStartEventsWithTheShownLevelNumber) {
    // The counter holds finished levels, while the events carry the number shown to the player,
    // one higher: 4 played gives Level5.
    UserPrefs::SetLevelsPlayed(4);
    MakeLevel(kTwoPoints);
    EXPECT_TRUE(Sent().empty()) << "sent before the first frame, not at creation";
    h.Step();
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"design Gameplay:Level:5:Start", "progression Start:Levels:Episode1:Level5"}));
}

TEST_F(LevelTest, TheFourthLevelStartsTheShopTutorialAndEveryLevelPreloadsAnInterstitial) {
    Prefs();
    ShopTutorial* tutorial = h.Create("HUD")->AddComponent<ShopTutorial>();
    AdsManager* ads = h.Create("Ads")->AddComponent<AdsManager>();
    // The manager is put into its initialised state by hand before any level asks it for an ad.
    ads->isInitilized = ads->isInitComplete = true;
    // Progress 2 is the third level and 3 the fourth. The tutorial must start for the second value
    // alone, the ad request for both.
    for (int progress : {2, 3}) {
        // Both flags keep their value from the previous round, so they are cleared to make each
        // round prove its own effect.
        ShopTutorial::isTutorialActive = false;
        ads->isIAdRequested = false;
        UserPrefs::SetLevelsPlayed(progress);
        MakeLevel(kTwoPoints);
        h.Step();
        EXPECT_EQ(ShopTutorial::isTutorialActive, progress == 3) << progress;
        EXPECT_TRUE(ads->isIAdRequested) << progress;
    }
    EXPECT_EQ(ShopTutorial::Instance, tutorial);
}

TEST_F(LevelTest, SetStagesHandsEachStopItsStageAndNamesStopsWithoutOne) {
    CharacterStates* a = MakeCharacter("A");
    CharacterStates* b = MakeCharacter("B");
    // Stages are dealt out by counting stops, not points: the stops are points 0, 2 and 3, so
    // point 2 gets stage 1. Point 3 is stop 2 and finds no stage, since the two are used up. Jump
    // and Finish take none and cause no error.
    Level* level = MakeLevel({{{0, 0, 0}, PathActions::Stop},
                              {{0, 0, 2}, PathActions::Jump},
                              {{0, 0, 4}, PathActions::Stop},
                              {{0, 0, 6}, PathActions::Stop},
                              {{0, 0, 8}, PathActions::Finish}},
                             [&](Level& l) {
                                 l.stages = {StageOf({a}), StageOf({b})};
                             });
    LogCapture log;
    // Called by hand after the capture starts, so the log holds the messages of this one call.
    level->Set();
    ASSERT_EQ(ActionAt(*level, 0)->stage.characterStates.size(), 1u);
    EXPECT_EQ(ActionAt(*level, 0)->stage.characterStates[0].get(), a);
    ASSERT_EQ(ActionAt(*level, 2)->stage.characterStates.size(), 1u);
    EXPECT_EQ(ActionAt(*level, 2)->stage.characterStates[0].get(), b);
    EXPECT_TRUE(ActionAt(*level, 3)->stage.characterStates.empty());
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{
                  "Level \"TestLevel\": SetStages: the stop \"P3\" (stop 2) has no stage; the level has 2"});
}

TEST_F(LevelTest, SetStagesSkipsStopsOnInactiveObjects) {
    CharacterStates* a = MakeCharacter("A");
    Level* level = MakeLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 4}, PathActions::Stop}},
                             [&](Level& l) { l.stages = {StageOf({a})}; });
    // With the first stop inactive, the second becomes stop 0 and receives the only stage. If the
    // inactive one were still counted, the second would be left without a stage and log an error.
    level->path[0]->gameObject().SetActive(false);
    LogCapture log;
    level->Set();
    ASSERT_EQ(ActionAt(*level, 1)->stage.characterStates.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
