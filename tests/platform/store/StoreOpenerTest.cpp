/*
 * Checks how a store is opened from a directory when its database file is absent, unusable, partly
 * wrong or impossible to create. Small helpers write a bad file, the opener runs while a log
 * capture is alive, and then the returned store, the log and the files left in the directory are
 * compared. A bad file has to be renamed and replaced by an empty store, while a directory that
 * cannot be written has to yield an in-memory store. The dynamic casts tell these two outcomes
 * apart, since both kinds are used through the same interface. Set-up stores are closed before
 * their file is touched by other means.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreOpener.h"
#include "support/StoreSql.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::StoreOpener;
namespace fs = std::filesystem;

namespace {

// A store of ours with enough rows to span many pages, then a page in the middle scribbled on.
void WriteDamagedStore(const fs::path& file) {
    {
        // The block closes the store at its end, so the file is complete when it is read back as
        // raw bytes below.
        auto store = std::move(engine::SqliteStore::Open(file).store);
        ASSERT_NE(store, nullptr);
        for (int n = 0; n < 400; ++n) store->SetString("key" + std::to_string(n), std::string(200, 'v'));
    }
    std::string bytes = TempDir::Read(file);
    ASSERT_GT(bytes.size(), 8u * 4096u);
    // Overwrites bytes 20480 to 24575, the sixth block of 4096. 400 values of 200 characters make
    // about 80,000 bytes, so this lies well inside the file and leaves the header at its start
    // intact: the file still opens as a database, and only a check of its contents finds the
    // damage.
    for (size_t n = 5 * 4096; n < 6 * 4096; ++n) bytes[n] = static_cast<char>(n * 7 + 3);
    TempDir::Write(file, bytes);
}

std::string Garbage() {
    std::string bytes;
    // The pattern is computed, not random, so each run writes the same 3000 bytes: 17, 148, 28 and
    // so on.
    for (int n = 0; n < 3000; ++n) bytes += static_cast<char>((n * 131 + 17) % 251);
    return bytes;
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;  // what the error line must say is wrong
    bool sideFiles;       // a -wal and -shm lie beside it
};

std::vector<BadFileCase> BadFiles() {
    return {
        {"Garbage", [](const fs::path& f) { TempDir::Write(f, Garbage()); }, "not a database", false},
        {"GarbageWithSideFiles", [](const fs::path& f) { TempDir::Write(f, Garbage()); }, "not a database", true},
        {"ForeignTables", [](const fs::path& f) { StoreSql::Run(f, "CREATE TABLE scores (name, points)"); },
         "bad schema", false},
        {"WrongColumns", [](const fs::path& f) { StoreSql::Run(f, "CREATE TABLE kv (key TEXT PRIMARY KEY, v)"); },
         "bad schema", false},
        {"DamagedPage", WriteDamagedStore, "integrity check failed", false},
    };
}

// Directory iteration has no fixed order, so the result is sorted. A name sorts before longer
// names that begin with it, which puts a moved main file ahead of its own -shm and -wal
// companions; callers rely on this when they take element 0 as the main file.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class StoreOpenerBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(StoreOpenerBadFile, IsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    TempDir dir;
    fs::path file = dir / "progress.db";
    GetParam().make(file);
    // A failed ASSERT inside a helper only returns from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // Read before the opener runs, because afterwards this path holds the new store.
    std::string original = TempDir::Read(file);
    if (GetParam().sideFiles) {
        TempDir::Write(file.string() + "-wal", "wal bytes");
        TempDir::Write(file.string() + "-shm", "shm bytes");
    }

    // Starts after the set-up, so the counts below belong to the opening alone.
    engine::LogCapture capture;
    auto store = StoreOpener::Open(dir.Path());

    // This has to be an ASSERT, since the next line indexes the first error.
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    std::string line = capture.Lines(LogLevel::Error)[0];
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;

    // The main file keeps the pattern; any -wal/-shm follow it with their suffix.
    std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_FALSE(aside.empty());
    // The whole name must match: eight digits, a hyphen and six digits, with nothing after them.
    // This holds for element 0 because the sort puts the name without a suffix first.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    for (const fs::path& side : aside)
        EXPECT_TRUE(side == aside[0] || side.string() == aside[0].string() + "-wal" ||
                    side.string() == aside[0].string() + "-shm")
            << side;
    // The one error line also has to say where the file went, so that it can be found again.
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    // Moving aside must preserve the bytes exactly, even of a file that could not be used.
    EXPECT_EQ(TempDir::Read(aside[0]), original);
    if (GetParam().sideFiles) {
        EXPECT_EQ(TempDir::Read(aside[0].string() + "-wal"), "wal bytes");
        // SQLite rebuilds the -shm index even on a read-only look; it holds no data, so only
        // its move is checked.
        EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
    }

    // A memory store would pass the next checks too, so the type is checked first.
    ASSERT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
    // The DamagedPage case wrote key1 itself, so its absence shows that nothing was carried over
    // from the old file.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    store->SetInt("Level", 2);
    // Closes the store before the directory is opened again. Reading 2 from the second opening
    // then proves that the value went through the disk.
    store.reset();
    // Drops the error already checked, so the zero below counts only the second opening.
    capture.Clear();
    EXPECT_EQ(StoreOpener::Open(dir.Path())->GetInt("Level"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique in the list.
INSTANTIATE_TEST_SUITE_P(Cases, StoreOpenerBadFile, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreOpener, ASecondBadFileInTheSameSecondDoesNotOverwriteTheFirst) {
    TempDir dir;
    engine::LogCapture capture;
    TempDir::Write(dir / "progress.db", "first bad file");
    StoreOpener::Open(dir.Path()).reset();
    // The first opening left a new store under this name, which makes way for the second bad file.
    fs::remove(dir / "progress.db");
    TempDir::Write(dir / "progress.db", "second bad file");
    StoreOpener::Open(dir.Path()).reset();

    std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {TempDir::Read(aside[0]), TempDir::Read(aside[1])};
    // The test does not fix which of the two names sorts first, so the contents are compared in
    // sorted order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

// A first start is the normal case: three missing levels of folders are created, and neither an
// error nor a warning may appear.
TEST(StoreOpener, CreatesMissingDirectoriesAndOpensASqliteStoreQuietly) {
    TempDir dir;
    fs::path dataDir = dir / "deep/er/ragrail";
    engine::LogCapture capture;
    auto store = StoreOpener::Open(dataDir);
    EXPECT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(fs::exists(dataDir / "progress.db"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

struct UnwritableCase {
    const char* name;
    const char* dataDir;  // under the temp dir, where "file" is a regular file
};

class StoreOpenerUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

// A path through a regular file cannot be made even by root, unlike a chmod'ed folder.
TEST_P(StoreOpenerUnwritable, GivesAWorkingMemoryStoreAndOneErrorNamingTheDirectory) {
    TempDir dir;
    TempDir::Write(dir / "file", "not a folder");
    fs::path dataDir = dir / GetParam().dataDir;

    engine::LogCapture capture;
    auto store = StoreOpener::Open(dataDir);

    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(dataDir.string())) << capture.Lines(LogLevel::Error)[0];
    ASSERT_NE(dynamic_cast<engine::MemoryStore*>(store.get()), nullptr);
    // The fallback must really hold values, not just accept calls.
    store->SetInt("Level", 5);
    EXPECT_EQ(store->GetInt("Level"), 5);
    // The regular file standing in the way must not be replaced or changed.
    EXPECT_EQ(TempDir::Read(dir / "file"), "not a folder");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreOpenerUnwritable,
                         ::testing::Values(UnwritableCase{"ParentIsAFile", "file/ragrail"},
                                           UnwritableCase{"DirectoryIsAFile", "file"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreOpener, ReadOnlyDirectoryGivesAMemoryStoreWhenPermissionsApply) {
    // Root ignores the permission bits set below, so the opening would succeed and the checks
    // would fail.
    if (geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    TempDir dir;
    fs::path dataDir = dir / "locked";
    fs::create_directory(dataDir);
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    chmod(dataDir.c_str(), 0500);
    engine::LogCapture capture;
    auto store = StoreOpener::Open(dataDir);
    // Write permission returns before the checks, so the folder does not stay locked whatever they
    // find.
    chmod(dataDir.c_str(), 0700);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(dataDir.string()));
    EXPECT_NE(dynamic_cast<engine::MemoryStore*>(store.get()), nullptr);
}

// Rows edited by hand can disagree with their type; the rest of the progress still loads.
TEST(StoreOpener, AnEntryWhoseValueDoesNotMatchItsTypeIsSkippedWithOneErrorAndKept) {
    TempDir dir;
    {
        auto store = StoreOpener::Open(dir.Path());
        store->SetInt("Level", 4);
        store->SetInt("Coins", 10);
    }
    // Changes only the value through SQL, so the row still has the type of an int but holds text
    // that is no number.
    StoreSql::Run(dir / "progress.db", "UPDATE kv SET value = 'lots' WHERE key = 'Coins'");
    engine::LogCapture capture;
    auto store = StoreOpener::Open(dir.Path());
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("Coins"));
    EXPECT_TRUE(capture.Contains((dir / "progress.db").string()));
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_FALSE(store->HasKey("Coins"));
    // One bad row does not make the whole file bad: it stays in place and nothing is set aside.
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
}

}  // namespace
