/*
 * Checks that a level file saved while the game runs replaces the level in play. The fixture works
 * on a private copy of the content, so the test can rewrite Level1.json freely. The test then
 * drives a real session frame by frame through four states: untouched, edited, broken and
 * restored. After each one it compares the watcher's reload count with the objects found in the
 * current level.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/LevelWatcher.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

class LevelWatcherTest : public testing::Test {
protected:
    LevelWatcherTest() {
        fs::copy(engine::Resources::ContentRoot(), content(), fs::copy_options::recursive);
        // Keeps the original text, both as the base of the edit and to restore the file at the
        // end.
        text_ = Read(levelFile());
    }

    fs::path content() const { return dir_.Path() / "content"; }
    fs::path levelFile() const { return content() / "levels" / "Level1.json"; }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Saved a moment later than anything before, as an editor saves.
    void Save(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the time is set below; a later write would overwrite that time.
        std::ofstream(levelFile(), std::ios::binary | std::ios::trunc) << text;
        // The three saves of the test are stamped 2, 4 and 6 seconds ahead of the clock, so their
        // times differ even when the saves follow within one tick of the file system's clock.
        saves_ += 2;
        fs::last_write_time(levelFile(), fs::file_time_type::clock::now() + std::chrono::seconds(saves_));
    }
    void Frames(engine::Engine& engine, LevelWatcher& watcher, int n) {
        for (int i = 0; i < n; ++i) {
            watcher.BeforeFrame();
            engine.Tick(1.0f / 60.0f);
        }
    }
    // False also when there is no manager or no current level, so EXPECT_FALSE on it does not
    // prove that a level is loaded.
    static bool LevelHas(const char* path) {
        const Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
        return level && level->transform().Find(path);
    }

    TempDir dir_;
    std::string text_;
    int saves_ = 0;
};

TEST_F(LevelWatcherTest, ASavedTemplateReplacesTheLevelAndABrokenOneWaitsForTheFix) {
    GameSession::Options options;
    options.dataDir = dir_.Path() / "data";
    options.contentDir = content();
    options.level = LevelName::Level1;
    options.skipSplash = true;  // the level at once
    GameSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Engine engine;
    ASSERT_TRUE(session.Start(engine)) << session.error();
    LevelWatcher watcher;
    Frames(engine, watcher, 2 * LevelWatcher::kLookEvery);
    ASSERT_TRUE(LevelHas("Props/Crate"));
    EXPECT_EQ(watcher.reloads(), 0) << "nothing changed yet";

    std::string edited = text_;
    // 15 is the length of the text replaced: 6 for the quoted key, 2 for the colon and space, 7
    // for the quoted Crate.
    edited.replace(edited.find("\"name\": \"Crate\""), 15, "\"name\": \"WatchedCrate\"");
    Save(edited);
    Frames(engine, watcher, 2 * LevelWatcher::kLookEvery);
    EXPECT_EQ(watcher.reloads(), 1);
    EXPECT_TRUE(LevelHas("Props/WatchedCrate")) << "the level in play is the saved one";

    engine::LogCapture log;
    // Cut off inside the children array, so it cannot parse. The attempt still counts as a reload,
    // which takes the count to 2.
    Save("{\"name\": \"Level1\", \"children\": [");
    Frames(engine, watcher, 2 * LevelWatcher::kLookEvery);
    EXPECT_EQ(watcher.reloads(), 2);
    EXPECT_FALSE(LevelHas("Props/WatchedCrate"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1) << "the broken file is reported";

    Save(text_);
    Frames(engine, watcher, 2 * LevelWatcher::kLookEvery);
    EXPECT_EQ(watcher.reloads(), 3);
    EXPECT_TRUE(LevelHas("Props/Crate")) << "fixed and saved, the level is back";
}

}  // namespace
