/*
 * Plays one headless autoplay level on a damaged copy of the content folder, then judges the run
 * by its exit code and by what it printed on its two output streams.
 */
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// The shipped content with one sound scribbled over and another gone: the level still plays.
TEST(BrokenClipRun, TheGameplaySceneLoadsAndALevelIsPlayedWithAClipMissingAndOneGarbled) {
    TempDir dir;
    fs::path content = dir / "content";
    fs::copy(fs::path(RAGRAIL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    TempDir::Write(content / "audio" / "Music.wav", "RIFF\x10\0\0\0WAVEfmt garbage");
    // fs::remove returns false when the file was not there, so a renamed clip stops the test here
    // instead of letting it pass with nothing missing.
    ASSERT_TRUE(fs::remove(content / "audio" / "LevelComplete.wav"));

    GameProcess::Run run = GameProcess::Play({"--headless", "--autoplay", "--levels", "1", "--content",
                                              content.string(), "--data-dir", (dir / "data").string()});

    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("level 1: "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Music.wav: "), std::string::npos) << run.err;
    // The absent clip is looked for by its quoted content name without an extension, the garbled
    // one by its file name.
    EXPECT_NE(run.err.find("\"audio/LevelComplete\""), std::string::npos) << run.err;
}
