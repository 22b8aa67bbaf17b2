/*
 * Covers switching between scenes listed in a build list. The fixture loads the first scene at
 * once; tests then request the second, or a bad one, and step the harness to see when the world
 * changes. A requested switch happens at the end of a frame, so state is checked both before and
 * after h.Step.
 */
#include <gtest/gtest.h>

#include "platform/content/ContentFixture.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"

using namespace engine;
using contenttest::Target;

namespace {

class SceneManagerTest : public ContentTest {
protected:
    void SetUp() override {
        content.Write("settings/scenes.json", R"({"scenes": ["scenes/Splash", "scenes/Gameplay"]})");
        content.Write("scenes/Splash.json",
                      R"({"children": [{"name": "Logo"}, {"name": "Boot", "components": [{"type": "Target"}]}]})");
        content.Write("scenes/Gameplay.json", R"({"children": [{"name": "Arena", "children": [{"name": "Floor"}]}]})");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without Splash loaded.
        ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    }
};

TEST_F(SceneManagerTest, ASceneTemplatesChildrenBecomeRootObjects) {
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    ASSERT_NE(h.world().Find("Logo"), nullptr);
    EXPECT_EQ(h.world().Find("Logo")->transform().parent(), nullptr);
    // Exactly two roots means the template's own top object does not appear in the world beside
    // Logo and Boot.
    EXPECT_EQ(h.world().Roots().size(), 2u);
}

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrameKeepingPersistentObjects) {
    GameObject* keeper = h.world().Find("Boot");
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene(1);
    EXPECT_NE(h.world().Find("Logo"), nullptr) << "nothing changes before the frame ends";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    h.Step();
    EXPECT_EQ(h.world().Find("Logo"), nullptr);
    EXPECT_NE(h.world().Find("Arena"), nullptr);
    // The same pointer shows that Boot was carried over, not destroyed and rebuilt.
    EXPECT_EQ(h.world().Find("Boot"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneManagerTest, AsyncLoadSwitchesAtTheEndOfALaterFrameAndThenIsDone) {
    auto op = SceneManager::LoadSceneAsync(1);
    h.Step();
    // The async request needs two steps: the first leaves the old scene in place, and the second
    // does the switch and marks the operation done.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(h.world().Find("Logo"), nullptr);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(h.world().Find("Logo"), nullptr);
    EXPECT_NE(h.world().Find("Floor"), nullptr);
}

TEST_F(SceneManagerTest, BadIndexOrBrokenSceneLogsAndLeavesTheSceneAsItIs) {
    LogCapture log;
    SceneManager::LoadScene(5);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"Scene with build index 5 couldn't be loaded: the build list has 2 scenes"});
    // The unknown layer name makes Gameplay fail to load. The old scene must not be removed before
    // that is known, and the error total goes from 1 to 2.
    content.Overwrite("scenes/Gameplay.json", R"({"children": [{"layer": "Nope"}]})");
    SceneManager::LoadScene(1);
    h.Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_NE(h.world().Find("Logo"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
}

}  // namespace
