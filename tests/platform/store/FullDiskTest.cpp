/*
 * Checks what the progress store and the event outbox do when SQLite can write nothing: at open,
 * in mid-session and once room is back. The tests first make a good file with room on the disk,
 * then hold a FullDisk for one block and judge by the log, the file's bytes and a fresh open. That
 * fresh open comes after the block, because the full state is shared by the whole process and
 * would affect it too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FullDiskVfs.h"
#include "platform/core/Log.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/MemoryOutbox.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreOpener.h"
#include "support/TempDir.h"

using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override { FullDiskVfs::Install(); }
};

// Counts the entries directly in `dir` whose name marks a file set aside as corrupt; 0 means the
// opener left the file in place.
int AsideCount(const fs::path& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
    return count;
}

// Level 7 saves cash 70. The store is gone on return, so the caller can read the file's bytes or
// open it anew.
void SaveProgress(const fs::path& dir, int level) {
    auto store = engine::StoreOpener::Open(dir);
    store->SetInt("levelsPlayed", level);
    store->SetInt("cash", 10 * level);
}

}  // namespace

// A full disk is no damage: the good file stays where it is, the progress in it is played on.
TEST_F(FullDiskTest, AGoodStoreIsKeptAndItsProgressReadWhenTheDiskIsFullAtOpen) {
    TempDir dir;
    SaveProgress(dir.Path(), 7);
    std::string before = TempDir::Read(dir / "progress.db");

    engine::LogCapture capture;
    {
        FullDisk full;
        auto store = engine::StoreOpener::Open(dir.Path());
        EXPECT_EQ(store->GetInt("levelsPlayed", 0), 7);
        EXPECT_EQ(store->GetInt("cash", 0), 70);
        store->SetInt("levelsPlayed", 8);
        store->SetInt("cash", 90);
        EXPECT_EQ(store->GetInt("levelsPlayed", 0), 8);
    }
    ASSERT_EQ(capture.Count(LogLevel::Error), 1) << capture.Lines(LogLevel::Error)[0];
    std::string line = capture.Lines(LogLevel::Error)[0];
    EXPECT_NE(line.find((dir / "progress.db").string()), std::string::npos) << line;
    EXPECT_NE(line.find("nothing is saved"), std::string::npos) << line;
    EXPECT_EQ(AsideCount(dir.Path()), 0);
    EXPECT_EQ(TempDir::Read(dir / "progress.db"), before);
    EXPECT_FALSE(fs::exists(dir / "progress.db-shm"));

    // The reopening must be silent by itself, and it finds 7: the 8 went with the session.
    capture.Clear();
    EXPECT_EQ(engine::StoreOpener::Open(dir.Path())->GetInt("levelsPlayed", 0), 7);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(FullDiskTest, AStoreThatFillsTheDiskLaterSaysSoOnceAndKeepsTheSessionsValues) {
    TempDir dir;
    SaveProgress(dir.Path(), 3);
    auto store = engine::StoreOpener::Open(dir.Path());
    // Rules out a fallback chosen at open: here it is the later writes that must fail.
    ASSERT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
    engine::LogCapture capture;
    {
        FullDisk full;
        // Six sets, 4 to 9, each of a new value, so each has something to write; the log still
        // gets one error.
        for (int level = 4; level < 10; ++level) store->SetInt("levelsPlayed", level);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(store->GetInt("levelsPlayed", 0), 9);
    store.reset();
    EXPECT_EQ(engine::StoreOpener::Open(dir.Path())->GetInt("levelsPlayed", 0), 3);
}

// What a key already holds is on disk: setting it again has nothing to write, so nothing fails.
TEST_F(FullDiskTest, SettingTheValueAKeyHoldsWritesNothingSoAFullDiskCannotFailIt) {
    TempDir dir;
    SaveProgress(dir.Path(), 3);
    auto store = engine::StoreOpener::Open(dir.Path());
    engine::LogCapture capture;
    {
        FullDisk full;
        store->SetInt("levelsPlayed", 3);
        store->SetInt("cash", 30);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        // 31 is not the 30 on disk, so this one has to write; its error shows the disk was full
        // for the two sets above.
        store->SetInt("cash", 31);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// A write that failed left the value in the session only: setting that value again, once the
// disk has room, is written and outlasts the session.
TEST_F(FullDiskTest, AFailedWriteIsMadeAgainWhenItsValueIsSetOnceTheDiskHasRoom) {
    TempDir dir;
    SaveProgress(dir.Path(), 3);
    auto store = engine::StoreOpener::Open(dir.Path());
    engine::LogCapture capture;
    {
        FullDisk full;
        store->SetInt("levelsPlayed", 4);
    }
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    // The session's value is already 4 while the file holds 3, so a check against the session
    // alone would skip this write.
    store->SetInt("levelsPlayed", 4);
    store.reset();
    EXPECT_EQ(engine::StoreOpener::Open(dir.Path())->GetInt("levelsPlayed", 0), 4);
}

TEST_F(FullDiskTest, AGoodOutboxIsKeptWhenTheDiskIsFullAtOpen) {
    TempDir dir;
    // The temporary outbox is destroyed at the end of this statement, before the bytes are read.
    engine::EventOutbox::Open(dir.Path())->Append("GameAnalytics", "design", "Before");
    std::string before = TempDir::Read(dir / engine::EventOutbox::kFileName);

    engine::LogCapture capture;
    {
        FullDisk full;
        auto outbox = engine::EventOutbox::Open(dir.Path());
        EXPECT_NE(dynamic_cast<engine::MemoryOutbox*>(outbox.get()), nullptr);
        outbox->Append("GameAnalytics", "design", "During");
    }
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains((dir / engine::EventOutbox::kFileName).string()));
    EXPECT_EQ(AsideCount(dir.Path()), 0);
    EXPECT_EQ(TempDir::Read(dir / engine::EventOutbox::kFileName), before);
    // Only "Before" is on disk; "During" went to the memory outbox.
    EXPECT_EQ(engine::EventOutbox::Open(dir.Path())->Count(), 1);
}
