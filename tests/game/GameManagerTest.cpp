/*
 * Checks how GameManager picks a level from its list by the stored progress, replaces the old one,
 * and what each load sets off: the drag tutorial, music, analytics and the one-time offer. The
 * fixture writes tiny level and panel templates into temporary content and gives the manager a
 * list of three levels. Tests set the progress through UserPrefs and then call StartLevel,
 * LoadNextLevel or ReloadLevel directly, without going through the chapter panel. A replaced level
 * lives until the end of the frame, so a step is needed before looking for what is left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PlatformsMover.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "support/GameFlowFixture.h"
#include "support/TempContent.h"
#include "ui/UIManager.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Notes the stored progress at the moment its level is made.
class ProgressProbe : public engine::Behaviour {
public:
    // No stored progress is negative, so -1 still here means that Awake did not run.
    int seen = -1;
    void Awake() override { seen = UserPrefs::LevelsPlayed(); }
};

// A level template: a Level with a two-point path and a probe.
std::string LevelTemplate(const std::string& name) {
    // The path names the children A and B, so the names must stay the same in both places. B lies
    // four units ahead and carries the Finish action, which makes it the end of the level.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "Level", "path": ["A", "B"]}, {"type": "ProgressProbe"}],
        "children": [{"name": "A"}, {"name": "B", "transform": {"position": [0, 0, 4]},
                      "components": [{"type": "PathAction", "action": "Finish"}]}]})";
}

class GameManagerTest : public GameFlowTest {
protected:
    GameManagerTest() {
        auto& registry = engine::ComponentRegistry::Of(h.engine());
        // The templates name the probe by this string, so it must be registered before the first
        // level is loaded. BeginModule decides whether this registry still needs it.
        if (registry.BeginModule("gameflow-test")) registry.RegisterComponent<ProgressProbe>("ProgressProbe");
        for (const char* name : {"Level1", "Level2", "Level3"})
            content.Write(std::string("levels/") + name + ".json", LevelTemplate(name));
        // Empty objects are enough for the panels, because the tests only count them by name under
        // the canvas.
        content.Write("ui/UI_OTO.json", R"({"name": "UI_OTO"})");
        content.Write("ui/UI_ChapterSelection.json", R"({"name": "UI_ChapterSelection"})");
        prefs = Prefs();
        ui = h.Create("Canvas")->AddComponent<UIManager>();
        manager = h.Create("GameManager")->AddComponent<GameManager>();
        manager->player = h.Create("Player")->AddComponent<PlatformsMover>();
        UseList({LevelName::Level1, LevelName::Level2, LevelName::Level3});
    }

    // Replaces the whole list. The asset name given here is the one that the expected error
    // messages quote.
    void UseList(std::vector<LevelName> levels) {
        auto list = std::make_shared<LevelsData>();
        list->levels = std::move(levels);
        manager->allLevels = engine::AssetRef<LevelsData>("TestLevels", list);
    }
    std::string Playing() const { return manager->loadedLevel ? manager->loadedLevel->name : "none"; }
    int Panels(const char* name) const {
        int n = 0;
        // Adds 1 for each direct child of the canvas with that name; panels nested deeper would
        // not be counted.
        for (engine::SceneNode* child : ui->transform().children()) n += child->gameObject().name == name;
        return n;
    }

    TempContent content;
    UserPrefs* prefs = nullptr;
    UIManager* ui = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, TheFirstFrameOpensTheChapterPanelAndNoLevelExistsYet) {
    // Nothing but a step happens here: the manager's own start opens the panel, and it leaves the
    // making of a level to a later StartLevel.
    h.Step();
    EXPECT_EQ(Panels("UI_ChapterSelection"), 1);
    EXPECT_EQ(Playing(), "none");
    EXPECT_EQ(manager->currentLvl.get(), nullptr);
}

TEST_F(GameManagerTest, PlayingPastTheEndOfTheListWrapsWhileProgressKeepsRising) {
    manager->StartLevel();
    std::vector<std::string> played{Playing()};
    // Seven moves after the first level bring the progress to 7. The list has three entries and 7
    // % 3 = 1, so the last one played is Level2, while the number shown is 7 + 1 = 8.
    for (int i = 0; i < 7; ++i) {
        h.Step();
        manager->LoadNextLevel();
        played.push_back(Playing());
        EXPECT_EQ(UserPrefs::LevelsPlayed(), i + 1);
        EXPECT_EQ(manager->loadedLevel->GetComponent<ProgressProbe>()->seen, i + 1)
            << "progress is stored before the next level is made";
        EXPECT_EQ(manager->currentLvl.get(), manager->loadedLevel->GetComponent<Level>());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Level1", "Level2", "Level3", "Level1", "Level2", "Level3", "Level1",
                                                "Level2"}));
    // A level sends its start event when it first runs, not when it is made, so the last one needs
    // this frame before its event can be read.
    h.Step();
    EXPECT_EQ(Sent("design").back(), "design Gameplay:Level:8:Start") << "the shown number never wraps";
    EXPECT_EQ(world().FindObjectsOfType<Level>().size(), 1u) << "each old level is gone";
}

TEST_F(GameManagerTest, AListThatNamesALevelTwicePlaysItAtBothPositions) {
    UseList({LevelName::Level2, LevelName::Level1, LevelName::Level2});
    std::vector<std::string> played;
    // Progress 3 wraps to position 0, which holds Level2 again. Since the name stands at positions
    // 0 and 2, the choice must go by position; a search by name could not tell them apart.
    for (int progress : {0, 1, 2, 3}) {
        UserPrefs::SetLevelsPlayed(progress);
        manager->ReloadLevel();
        played.push_back(Playing());
        h.Step();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Level2", "Level1", "Level2", "Level2"}));
}

TEST_F(GameManagerTest, ALoadReplacesTheOldLevelAtTheEndOfTheFrameAfterTheNewOneExists) {
    manager->StartLevel();
    // A Ref and not a pointer, because the test asks about this object again after it has been
    // destroyed.
    engine::Ref<engine::GameObject> old = manager->loadedLevel.get();
    manager->ReloadLevel();
    EXPECT_TRUE(old) << "both exist for the rest of the frame";
    EXPECT_NE(manager->loadedLevel.get(), old.get());
    h.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(Playing(), "Level1");
    // The first level was made and replaced within one frame, so it never got to its start. Two
    // entries here would mean that a discarded level had been reported as played.
    EXPECT_EQ(Sent("progression"), std::vector<std::string>{"progression Start:Levels:Episode1:Level1"})
        << "the replaced level never started";
}

struct BadListCase {
    const char* name;
    std::vector<LevelName> levels;
    // Tells a list that is assigned but empty from no list at all; when false, levels is ignored.
    bool set;
    const char* error;
};

class GameManagerBadListTest : public GameManagerTest, public ::testing::WithParamInterface<BadListCase> {};

TEST_P(GameManagerBadListTest, LogsOneErrorAndLeavesNoLevelInPlay) {
    manager->StartLevel();
    engine::Ref<engine::GameObject> old = manager->loadedLevel.get();
    if (GetParam().set) UseList(GetParam().levels);
    else manager->allLevels = {};
    // For the list with two entries 4 % 2 = 0 picks the missing BusStop, and the valid Level1
    // after it is not taken in its place. For the empty list there is no size to wrap by, so that
    // case needs its own answer.
    UserPrefs::SetLevelsPlayed(4);
    RaiseCounter drag(TutorialOnboarding::StartDragTutorial);
    // Opened after the good load, so that only the lines of the failing reload and the frames
    // after it are counted.
    LogCapture log;
    manager->ReloadLevel();
    h.Step();
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{GetParam().error});
    EXPECT_FALSE(old);
    EXPECT_EQ(Playing(), "none");
    EXPECT_EQ(manager->currentLvl.get(), nullptr);
    EXPECT_TRUE(world().FindObjectsOfType<Level>().empty());
    // These frames let the other components run while there is no current level; any of them that
    // logs an error for want of one would raise the count above 1.
    h.Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "nothing else goes wrong afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GameManagerBadListTest,
    ::testing::Values(
        BadListCase{"Empty", {}, true, "GameManager: the level list \"TestLevels\" is empty; no level to load"},
        BadListCase{"NotSet", {}, false, "GameManager: the level list is not set; no level to load"},
        BadListCase{"MissingTemplate",
                    {LevelName::BusStop, LevelName::Level1},
                    true,
                    "GameManager: entry 0 of the level list \"TestLevels\" names the missing level template "
                    "\"BusStop\"; no level to load"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, EveryLoadAtProgressOneRaisesTheDragTutorial) {
    // The progress goes 0, 1, 1, 1, 2 over the five loads below. The three at 1 raise the event,
    // whichever method did the loading.
    RaiseCounter drag(TutorialOnboarding::StartDragTutorial);
    manager->StartLevel();
    EXPECT_EQ(drag.count, 0);
    manager->LoadNextLevel();
    EXPECT_EQ(drag.count, 1);
    manager->ReloadLevel();
    manager->ReloadLevel();
    EXPECT_EQ(drag.count, 3) << "retries of the second level too";
    manager->LoadNextLevel();
    EXPECT_EQ(drag.count, 3);
}

TEST_F(GameManagerTest, MusicStartsFromTheSecondLevelAndARetryNeverStartsIt) {
    auto* sound = h.Create("SoundManager")->AddComponent<SoundManager>();
    auto* loop = h.Create("Loop")->AddComponent<engine::AudioSource>();
    loop->loop = true;
    // The source needs some clip to play; the samples are all zero.
    loop->clip = std::make_shared<engine::AudioClip>("Music", 8000, 1, std::vector<int16_t>(8000));
    sound->loopAudioSource = loop;

    manager->StartLevel();
    EXPECT_FALSE(loop->isPlaying()) << "not on the first level";
    // The reload and the start below both run at progress 1, so the differing result comes from
    // the method called and not from the progress.
    UserPrefs::SetLevelsPlayed(1);
    manager->ReloadLevel();
    EXPECT_FALSE(loop->isPlaying());
    manager->StartLevel();
    EXPECT_TRUE(loop->isPlaying());
    // Stopped by hand, so that the music heard after the next load must have been started by that
    // load.
    loop->Stop();
    manager->LoadNextLevel();
    EXPECT_TRUE(loop->isPlaying());
}

struct OfferCase {
    const char* name;
    bool tutorialDone;
    // Levels already played, one less than the number shown: 5 stands for the sixth level.
    int progress;
    bool panelOpen;
    bool opens;
};

class GameManagerOfferTest : public GameManagerTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(GameManagerOfferTest, TheOneTimeOfferNeedsTheTutorialEveryFifthLevelAndNoPanelOpen) {
    if (GetParam().tutorialDone) prefs->SetShopTutorialCompletion();
    UserPrefs::SetLevelsPlayed(GetParam().progress);
    // Raising the event is enough to make UIManager count a panel as open; no real panel is
    // needed.
    if (GetParam().panelOpen) EventManager::UIEvents::UI_Opened.Raise();
    manager->ReloadLevel();
    EXPECT_EQ(Panels("UI_OTO"), GetParam().opens ? 1 : 0);
}

// The offer comes when the progress divides by five, and 0 does too, so the first level qualifies
// once the tutorial is done. Progress 6 leaves a remainder of 1. The last case meets every
// condition but the closed panels.
INSTANTIATE_TEST_SUITE_P(Rule, GameManagerOfferTest,
                         ::testing::Values(OfferCase{"SixthLevel", true, 5, false, true},
                                           OfferCase{"EleventhLevel", true, 10, false, true},
                                           OfferCase{"FirstLevelEver", true, 0, false, true},
                                           OfferCase{"TutorialNotDone", false, 5, false, false},
                                           OfferCase{"NotAMultipleOfFive", true, 6, false, false},
                                           OfferCase{"APanelIsOpen", true, 5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, NoOfferWhileTheClosingChapterPanelStillCounts) {
    prefs->SetShopTutorialCompletion();
    // Progress 5 with the tutorial done would bring the offer, so only the panel that has just
    // closed can hold it back. No step may come between the close and StartLevel, as the panel
    // stops counting a short time later.
    UserPrefs::SetLevelsPlayed(5);
    EventManager::UIEvents::UI_Opened.Raise();
    EventManager::UIEvents::UI_Closed.Raise();  // the chapter panel closes and starts the level
    manager->StartLevel();
    EXPECT_EQ(Panels("UI_OTO"), 0);
}

TEST_F(GameManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysRegistered) {
    engine::Ref<engine::GameObject> second = h.Create("GameManager2");
    second->AddComponent<GameManager>();
    // The second manager removes itself at the end of this frame. The first one starts in the same
    // frame and opens its chapter panel, so a count of 2 would mean that both had started.
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance, manager);
    EXPECT_EQ(Panels("UI_ChapterSelection"), 1) << "the rejected manager never starts";
}

}  // namespace
