/*
 * Checks that what one SqliteStore wrote is found by the next one on the same file: after a clean
 * close, after a kill, when a key changes type and when keys are full of SQL. Each test ends the
 * writing store first and reads through a new one, so no answer can come from the first one's
 * memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::SqliteStore;

namespace {

// Keeps only the store out of the open's result; the tests check it for null before use.
std::unique_ptr<SqliteStore> OpenOrNull(const std::filesystem::path& file) {
    return std::move(SqliteStore::Open(file).store);
}

TEST(SqliteStoreDurability, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    {
        auto store = OpenOrNull(dir / "progress.db");
        ASSERT_NE(store, nullptr);
        store->SetInt("Level", 12);
        // 0.25 is exact in binary, so the plain equality below holds even if the value passes
        // through a double.
        store->SetFloat("Volume", 0.25f);
        store->SetString("Skin", "gold");
    }
    auto store = OpenOrNull(dir / "progress.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Level"), 12);
    EXPECT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store->GetString("Skin"), "gold");
}

// The child dies by SIGKILL the instant its calls return: no destructor, no close, no
// checkpoint. Only what was committed to the WAL can be found afterwards.
TEST(SqliteStoreDurability, WriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
    TempDir dir;
    std::filesystem::path file = dir / "progress.db";
    {
        auto before = OpenOrNull(file);
        ASSERT_NE(before, nullptr);
        before->SetInt("Level", 3);
        before->SetString("Doomed", "x");
    }
    // The store above is closed by now: a SQLite connection must not be carried across a fork.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = OpenOrNull(file);
        // _exit keeps the child out of the rest of the test and the runner's exit handlers; 2
        // means no store, 3 that the signal did not kill it.
        if (!store) _exit(2);
        store->SetInt("Level", 4);
        store->SetString("LastWeapon", "Bat");
        store->DeleteKey("Doomed");
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // A clean close of the last connection normally removes the -wal file, so this is looked at
    // before the reopening.
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal")) << "the child should have died unclosed";

    engine::LogCapture capture;
    auto after = OpenOrNull(file);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetInt("Level"), 4);
    EXPECT_EQ(after->GetString("LastWeapon"), "Bat");
    EXPECT_FALSE(after->HasKey("Doomed"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// A key holding the same number as another type is not holding the value set: it is written.
TEST(SqliteStoreDurability, ASetOfAnotherTypeThanTheKeyHoldsIsWritten) {
    TempDir dir;
    {
        auto store = OpenOrNull(dir / "progress.db");
        ASSERT_NE(store, nullptr);
        store->SetInt("Volume", 1);
        // 1 and 1.0 are equal as numbers, so a check that skips unchanged values must compare the
        // type too; after this set GetInt finds nothing.
        store->SetFloat("Volume", 1.0f);
        store->SetString("Skin", "2");
        store->SetInt("Skin", 2);
    }
    auto store = OpenOrNull(dir / "progress.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetFloat("Volume"), 1.0f);
    EXPECT_EQ(store->GetInt("Volume"), std::nullopt);
    EXPECT_EQ(store->GetInt("Skin"), 2);
    EXPECT_EQ(store->GetString("Skin"), std::nullopt);
}

// Keys come from outside (content, remote config): they must reach the table as data.
TEST(SqliteStoreKeys, QuotesAndSqlTextAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "O'Brien",  "\"double\"", "'); DROP TABLE kv; --", "x' OR '1'='1", "%",
        "_",        "a%b_c",      "back\\slash",           "semi;colon",   "",
        " padded ", "?1",
    };
    TempDir dir;
    {
        auto store = OpenOrNull(dir / "progress.db");
        ASSERT_NE(store, nullptr);
        // The value repeats its key, so a mix-up between rows shows.
        for (const std::string& key : keys) store->SetString(key, "v:" + key);
        store->DeleteKey("%");  // a LIKE-style match would take every key with it
    }
    engine::LogCapture capture;
    auto store = OpenOrNull(dir / "progress.db");
    ASSERT_NE(store, nullptr);
    for (const std::string& key : keys) {
        if (key == "%") continue;
        EXPECT_EQ(store->GetString(key), "v:" + key) << "key [" << key << "]";
    }
    EXPECT_FALSE(store->HasKey("%"));
    // Never set: it is one quote longer than a stored key.
    EXPECT_FALSE(store->HasKey("O'Brien'"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
