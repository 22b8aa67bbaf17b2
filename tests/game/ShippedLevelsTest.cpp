/*
 * Checks the levels that ship with the game, first as data and then by playing them. The data
 * tests instantiate each prefab in LevelsData and look at its path: the points, the actions on
 * them and the characters tied to each stop. The play test loads the gameplay scene at a given
 * progress, lets the rig ride and kills each stage's characters while it stands, until the level
 * reports completion. It then checks the end state, the events sent and that no error was logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Scenes.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/LevelsData.h"
#include "game/PathAction.h"
#include "game/PlatformsMover.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/GameFlowFixture.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class ShippedLevelsTest : public GameFlowTest {
protected:
    struct Shape {
        int waypoints = 0, jumps = 0, stops = 0, finishes = 0;
    };
    // A point without a PathAction, or an empty one, counts as a plain waypoint. Whatever is
    // neither Jump nor Stop falls into finishes, so a further kind of action would need its own
    // branch here.
    static Shape ShapeOf(const Level& level) {
        Shape shape;
        for (const auto& point : level.path) {
            const PathAction* action = point ? point->gameObject().GetComponent<PathAction>() : nullptr;
            if (!action) ++shape.waypoints;
            else if (action->action == PathActions::Jump) ++shape.jumps;
            else if (action->action == PathActions::Stop) ++shape.stops;
            else ++shape.finishes;
        }
        return shape;
    }
    // Returns one entry per prefab that could be instantiated. A root without a Level component
    // goes in as null for the caller to check, and a missing list gives an empty result.
    std::vector<Level*> ShippedLevels() {
        std::vector<Level*> levels;
        auto list = engine::Resources::LoadAsset<LevelsData>("LevelsData");
        for (int i = 0; list && i < static_cast<int>(list->levels.size()); ++i)
            if (GameObject* root = engine::Resources::Instantiate(list->GetPrefab(i)))
                levels.push_back(root->GetComponent<Level>());
        return levels;
    }
};

TEST_F(ShippedLevelsTest, EveryLevelRidesToAFinishWithAStopPerStage) {
    LogCapture log;
    bool authoredShown = false, instantiatedShown = false;
    for (Level* level : ShippedLevels()) {
        ASSERT_NE(level, nullptr);
        const std::string name = level->gameObject().name;
        ASSERT_GE(level->path.size(), 2u) << name;
        for (const auto& point : level->path) ASSERT_TRUE(point) << name;
        const PathAction* last = level->path.back()->gameObject().GetComponent<PathAction>();
        ASSERT_NE(last, nullptr) << name;
        EXPECT_EQ(last->action, PathActions::Finish) << name;
        const Shape shape = ShapeOf(*level);
        EXPECT_EQ(shape.stops, static_cast<int>(level->stages.size()))
            << name << ": a stop per stage, the start's included";
        EXPECT_EQ(shape.finishes, 1) << name;
        // One level has to show all the kinds of point by itself. The flags gather over the loop,
        // so a single full level of each sort, authored and instantiated, is enough.
        const bool full = shape.waypoints >= 1 && shape.jumps >= 1 && shape.stops >= 2;
        (level->isInstantiatedLevel ? instantiatedShown : authoredShown) |= full;
        EXPECT_TRUE(level->_skyboxData) << name;
    }
    EXPECT_TRUE(authoredShown) << "an authored level with waypoints, a jump, two stops and a finish";
    EXPECT_TRUE(instantiatedShown) << "an instantiated one as well";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Compares the characters saved on each stop with those that Set gives it. The authored stages are
// copied out first, because afterwards the actions hold the new ones.
TEST_F(ShippedLevelsTest, AuthoredStopsCarryTheStagesSetStagesGivesThem) {
    for (Level* level : ShippedLevels()) {
        if (level->isInstantiatedLevel) continue;
        std::vector<Stage> authored;
        for (PathAction* action : level->gameObject().GetComponentsInChildren<PathAction>())
            if (action->action == PathActions::Stop) authored.push_back(action->stage);
        level->Set();
        size_t i = 0;
        for (PathAction* action : level->gameObject().GetComponentsInChildren<PathAction>()) {
            if (action->action != PathActions::Stop) continue;
            const auto& want = action->stage.characterStates;
            // Both loops visit the stops in the same hierarchy order, so i pairs each stop with
            // its saved copy. It is raised before the messages use it, so the first stop is
            // reported as stop 1.
            const auto& have = authored[i++].characterStates;
            ASSERT_EQ(have.size(), want.size()) << level->gameObject().name << " stop " << i;
            for (size_t c = 0; c < want.size(); ++c) {
                EXPECT_TRUE(want[c]) << level->gameObject().name;
                // The same character object is required at the same place, not just an equal
                // number of them.
                EXPECT_EQ(have[c].get(), want[c].get()) << level->gameObject().name << " stop " << i;
            }
        }
    }
}

// The gameplay scene plays one shipped level from the chapter panel's close to its completion,
// the player killing every stage as the rig reaches it.
class ShippedPlayTest : public ShippedLevelsTest, public ::testing::WithParamInterface<int> {
protected:
    // Kills the characters of the stage being fought, once they are all there.
    void KillCurrentStage(Level& level) {
        // Once the last stage is beaten, currentStageNum equals the number of stages and is no
        // longer a valid index. The method is still called on later steps, so it has to stop here.
        if (level.currentStageNum >= static_cast<int>(level.stages.size())) return;
        Stage& stage = level.stages[static_cast<size_t>(level.currentStageNum)];
        if (stage.characterStates.size() < stage.characterInstantiationData.size()) return;  // still spawning
        // The living characters are gathered before the first event is raised, so no handler runs
        // while stage.characterStates is being walked. Empty entries and the dead are left out,
        // which keeps repeated calls from reporting a death twice.
        std::vector<CharacterStates*> standing;
        for (auto& states : stage.characterStates)
            if (states && states->currentState != CharacterState::Dead) standing.push_back(states.get());
        for (CharacterStates* states : standing) {
            // The state changes before the event goes out, so a handler that looks at the
            // character finds it dead already.
            states->currentState = CharacterState::Dead;
            EventManager::HitEvents::CharacterDeath.Raise(nullptr);
        }
    }
};

TEST_P(ShippedPlayTest, OneLevelFromStartToCompletion) {
    Prefs();
    // Progress picks the level, so it has to be stored before the scene is loaded.
    UserPrefs::SetLevelsPlayed(GetParam());
    LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay)));
    h.Step();
    ASSERT_NE(GameManager::Instance, nullptr);
    GameManager::Instance->StartLevel();  // the chapter panel closes
    Level* level = GameManager::Instance->currentLvl;
    ASSERT_NE(level, nullptr);
    PlatformsMover* rig = GameManager::Instance->player;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->transform().IsChildOf(&rig->transform())) << "the camera rides the rig";
    ASSERT_NE(UIManager::Instance, nullptr);
    EXPECT_NE(UIManager::Instance->GetComponent<engine::Canvas>(), nullptr) << "panels are made on the canvas";
    RaiseCounter complete(EventManager::OnLevelComplete);
    const bool done = h.StepUntil(
        [&] {
            // A stage is fought only while the rig stands still, so nobody is killed during the
            // ride towards them.
            if (!rig->IsMoving()) KillCurrentStage(*level);
            return complete.count > 0;
        },
        30);
    ASSERT_TRUE(done) << level->gameObject().name << " stuck at point " << rig->currPoint;
    EXPECT_EQ(level->currentStageNum, static_cast<int>(level->stages.size()));
    EXPECT_EQ(rig->currPoint, static_cast<int>(rig->path.size()) - 1);
    // Progress counts from 0 and the event names from 1: progress 0 plays the level reported as
    // Level1.
    const std::string n = std::to_string(GetParam() + 1);
    std::vector<std::string> levelEvents;
    // Other events may be sent along the way; only the level's own start and completion are
    // compared, in order and with no repeats.
    for (const std::string& e : Sent())
        if (e.starts_with("design Gameplay:Level") || e.starts_with("progression")) levelEvents.push_back(e);
    EXPECT_EQ(levelEvents,
              (std::vector<std::string>{
                  "design Gameplay:Level:" + n + ":Start", "progression Start:Levels:Episode1:Level" + n,
                  "design Gameplay:Level:" + n + ":Complete", "progression Complete:Levels:Episode1:Level" + n}));
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{});
}

// The three values become test names such as Progress0, so a failure shows which progress it
// happened at.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedPlayTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Progress" + std::to_string(info.param); });

}  // namespace
