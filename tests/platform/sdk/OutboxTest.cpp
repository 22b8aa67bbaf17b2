/*
 * Checks that the event outbox gives back what was appended, whether it lives in memory or in an
 * SQLite file, and how opening copes with bad files and folders. The round-trip tests run once for
 * each kind through a factory parameter. The file tests close and reopen the outbox, or look at
 * the file with plain SQL, to prove what is on disk. Log capture has to start before the open it
 * watches, because the number of logged lines is part of what is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/MemoryOutbox.h"
#include "platform/store/SqliteOutbox.h"
#include "support/StoreSql.h"
#include "support/TempDir.h"

using engine::EventOutbox;
using engine::LogLevel;
using engine::OutboxRecord;
namespace fs = std::filesystem;

namespace {

// What a person sees with `sqlite3 outbox.db "SELECT ..."`.
std::vector<std::string> RowsAsText(const fs::path& file) {
    // Reads the table past the outbox class and joins four columns into one text, such as
    // GameAnalytics|design|GameStart|{}.
    return StoreSql::Rows(file,
                          "SELECT client || '|' || kind || '|' || name || '|' || parameters FROM outbox ORDER BY id");
}

// One way to make an outbox; open gets the test's directory, which the memory kind ignores.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<EventOutbox>(const TempDir&)> open;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class OutboxRoundTrip : public ::testing::TestWithParam<Kind> {};

}  // namespace

TEST_P(OutboxRoundTrip, ReadsBackEveryRecordInOrderWithItsJson) {
    TempDir dir;
    auto outbox = GetParam().open(dir);
    ASSERT_NE(outbox, nullptr);
    // No parameters are given here, and they must read back as an empty JSON object.
    outbox->Append("GameAnalytics", "design", "Gameplay:Level:1:Start");
    outbox->Append("Firebase", "event", "paid_ad_impression",
                   R"({"ad_platform":"max","value":0.0125,"count":3,"note":"caf\u00e9"})");
    // Brings its own id 99, which must be replaced by 3, the next in this outbox.
    outbox->Append(OutboxRecord{99, "2024-05-01T10:00:00.000Z", "GameAnalytics", "progression", "Start:Levels", "{}"});

    std::vector<OutboxRecord> all = outbox->ReadAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(outbox->Count(), 3);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].id, static_cast<int64_t>(i + 1));
    EXPECT_EQ(all[0].client, "GameAnalytics");
    EXPECT_EQ(all[0].kind, "design");
    EXPECT_EQ(all[0].name, "Gameplay:Level:1:Start");
    EXPECT_EQ(all[0].parameters, "{}");
    EXPECT_TRUE(std::regex_match(all[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << all[0].time;
    // Uses ordered_json because the plain json type sorts its keys, which would hide whether the
    // order was kept.
    auto parameters = nlohmann::ordered_json::parse(all[1].parameters);
    std::vector<std::string> keys;
    for (const auto& item : parameters.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "value", "count", "note"}));
    EXPECT_DOUBLE_EQ(parameters["value"].get<double>(), 0.0125);
    // The JSON escape for U+00E9 comes out of the parser as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(parameters["note"].get<std::string>(), "caf\xC3\xA9");
    EXPECT_EQ(all[2].time, "2024-05-01T10:00:00.000Z");  // a given time is kept; the id is the outbox's
}

TEST_P(OutboxRoundTrip, ReadsBackOneClientsRecordsInOrder) {
    TempDir dir;
    auto outbox = GetParam().open(dir);
    ASSERT_NE(outbox, nullptr);
    outbox->Append("RevenueQueue", "waiting", "AdsManager", R"({"id":1})");
    outbox->Append("Firebase", "event", "ad_impression");
    outbox->Append("RevenueQueue", "sent", "AdsManager", R"({"id":1})");
    // Begins with the client name asked for below, so a lookup by prefix would wrongly return
    // three records instead of two.
    outbox->Append("RevenueQueueTwo", "waiting", "AdsManager", R"({"id":2})");

    std::vector<OutboxRecord> mine = outbox->ReadClient("RevenueQueue");
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].id, 1);
    EXPECT_EQ(mine[0].kind, "waiting");
    // Ids are those of the whole outbox: the other client's record holds 2, so this one is 3 and
    // not renumbered.
    EXPECT_EQ(mine[1].id, 3);
    EXPECT_EQ(mine[1].kind, "sent");
    EXPECT_TRUE(outbox->ReadClient("Nobody").empty());
}

// The last argument names each instance after its kind; GoogleTest requires such names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Outboxes, OutboxRoundTrip,
    ::testing::Values(Kind{"Memory", [](const TempDir&) { return std::make_unique<engine::MemoryOutbox>(); }},
                      Kind{"Sqlite", [](const TempDir& dir) { return EventOutbox::Open(dir.Path()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteOutbox, KeepsRecordsAcrossSessionsInAFileAPersonCanQuery) {
    TempDir dir;
    {
        // Declared before the outbox, so it outlives it; the end of the block closes the file
        // before it is opened again.
        engine::LogCapture capture;
        auto outbox = EventOutbox::Open(dir.Path());
        outbox->Append("GameAnalytics", "design", "GameStart");
        EXPECT_TRUE(capture.Entries().empty());
    }
    auto outbox = EventOutbox::Open(dir.Path());
    outbox->Append("Firebase", "event", "SessionStart", R"({"session":"start"})");
    std::vector<OutboxRecord> all = outbox->ReadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].id, 2);
    // The outbox is still open here, so appended records must be visible to another reader without
    // closing it first.
    EXPECT_EQ(RowsAsText(dir / EventOutbox::kFileName),
              (std::vector<std::string>{"GameAnalytics|design|GameStart|{}",
                                        R"(Firebase|event|SessionStart|{"session":"start"})"}));
}

namespace {

// A recipe for an unusable file at the given path, with the fragment the logged error has to
// contain.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class OutboxBadFile : public ::testing::TestWithParam<BadFile> {};

// Makes the same 3000 bytes on every run, by arithmetic and not chance: n = 0 gives 17, n = 1
// gives 148, and n = 2 gives 279 % 251 = 28.
std::string Garbage() {
    std::string bytes;
    for (int n = 0; n < 3000; ++n) bytes += static_cast<char>((n * 131 + 17) % 251);
    return bytes;
}

}  // namespace

TEST_P(OutboxBadFile, IsMovedAsideWithOneErrorAndAFreshOutboxStarts) {
    TempDir dir;
    fs::path file = dir / EventOutbox::kFileName;
    GetParam().make(file);
    // Kept to prove later that the file set aside still has its exact bytes.
    std::string before = TempDir::Read(file);

    engine::LogCapture capture;
    auto outbox = EventOutbox::Open(dir.Path());
    ASSERT_EQ(capture.Entries().size(), 1u);
    const std::string& line = capture.Entries()[0].message;
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(line.find(file.string() + " is not a usable outbox"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;

    std::vector<fs::path> aside;
    // The end of the name is not fixed, so the file is found by its prefix; exactly one must
    // exist.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("outbox.db.corrupt-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempDir::Read(aside[0]), before);
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;

    // Rules out the memory fallback: the fresh outbox must again be one on disk.
    ASSERT_NE(dynamic_cast<engine::SqliteOutbox*>(outbox.get()), nullptr);
    EXPECT_EQ(outbox->Count(), 0);
    outbox->Append("Firebase", "event", "after");
    // Closes the file so that the reopening below reads from disk. The capture is cleared as well,
    // or the first error would still be counted.
    outbox.reset();
    capture.Clear();
    EXPECT_EQ(EventOutbox::Open(dir.Path())->Count(), 1);
    EXPECT_TRUE(capture.Entries().empty());
}

// Garbage is no database at all, while the other two are valid SQLite files that fail on their
// tables, hence the different problem texts.
INSTANTIATE_TEST_SUITE_P(
    Files, OutboxBadFile,
    ::testing::Values(
        BadFile{"Garbage", [](const fs::path& f) { TempDir::Write(f, Garbage()); }, "not a database"},
        BadFile{"ForeignTable", [](const fs::path& f) { StoreSql::Run(f, "CREATE TABLE kv (key, type, value)"); },
                "bad schema"},
        BadFile{"WrongColumns",
                [](const fs::path& f) { StoreSql::Run(f, "CREATE TABLE outbox (id INTEGER PRIMARY KEY, what TEXT)"); },
                "bad schema"}),
    [](const auto& info) { return std::string(info.param.name); });

// A data directory under a plain file cannot be made, whoever runs the test.
// The store reports the folder with the session's one error line; the outbox only warns.
TEST(OutboxOpen, UnusableDirectoryGivesAMemoryOutboxAndOneWarning) {
    TempDir dir;
    // A plain file where a parent folder is needed makes creating the directory fail for any user,
    // regardless of permissions.
    TempDir::Write(dir / "plain", "x");
    engine::LogCapture capture;
    auto outbox = EventOutbox::Open(dir / "plain" / "data");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("cannot create data directory " + (dir / "plain" / "data").string()));
    EXPECT_TRUE(capture.Contains("kept in memory only"));
    ASSERT_NE(dynamic_cast<engine::MemoryOutbox*>(outbox.get()), nullptr);
    outbox->Append("GameAnalytics", "design", "GameStart");
    // The fallback must still record and read back within the session; at(0) throws if nothing was
    // kept.
    EXPECT_EQ(outbox->ReadAll().at(0).name, "GameStart");
}

TEST(OutboxOpen, NoDataDirectoryGivesAMemoryOutboxAndOneWarning) {
    engine::LogCapture capture;
    // An empty path stands for having no data directory at all, and leads to the same memory
    // fallback with one warning.
    auto outbox = EventOutbox::Open({});
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_NE(dynamic_cast<engine::MemoryOutbox*>(outbox.get()), nullptr);
}
