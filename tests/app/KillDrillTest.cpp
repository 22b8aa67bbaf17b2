#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "GameProcess.h"
#include "support/TempDir.h"

// The headless game killed with SIGKILL at random moments, again and again in one data
// directory. RAGRAIL_KILLS sets how many kills (default 50; `make soak` runs 1000).
namespace {

namespace fs = std::filesystem;

int Kills() {
    const char* text = std::getenv("RAGRAIL_KILLS");
    int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 50;
}

// "ok", or what SQLite's integrity check (or opening) says is wrong.
std::string Integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &row, nullptr) == SQLITE_OK &&
            sqlite3_step(row) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        else result = sqlite3_errmsg(db);
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return result;
}

int StoredLevelsPlayed(const fs::path& file) {
    sqlite3* db = nullptr;
    int levels = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'levelsPlayed'", -1, &row, nullptr) == SQLITE_OK &&
            sqlite3_step(row) == SQLITE_ROW)
            levels = sqlite3_column_int(row, 0);
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return levels;
}

// The level numbers of the "level N: " lines, in order.
std::vector<int> LevelLines(const fs::path& out) {
    std::vector<int> levels;
    std::istringstream in(TempDir::Read(out));
    static const std::regex line(R"(^level (\d+): .*)");
    std::smatch match;
    for (std::string text; std::getline(in, text);)
        if (std::regex_match(text, match, line)) levels.push_back(std::stoi(match[1]));
    return levels;
}

std::vector<std::string> Play(const fs::path& data, int seed) {
    return {"--headless", "--autoplay",         "--levels",   "10000",
            "--seed",     std::to_string(seed), "--data-dir", data.string()};
}

}  // namespace

TEST(KillDrill, EveryKillLeavesSoundDatabasesAndTheGameResumesFromWhatTheStoreCounted) {
    TempDir dir;
    fs::path data = dir / "data";
    fs::path out = dir / "out";
    std::mt19937 random(20261225);
    // Up to about two levels' worth of wall time (slower builds, such as a sanitizer's, take
    // longer), so kills land in start-up, play and saving.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(GameProcess::Play({"--headless", "--autoplay", "--levels", "1", "--data-dir", (dir / "timing").string()})
                  .exitCode,
              0);
    const auto oneLevel =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::uniform_int_distribution<int> moment(0, std::max(400, static_cast<int>(oneLevel.count()) * 5 / 2));
    int counted = 0;
    int levelsSeen = 0;
    const int kills = Kills();
    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        pid_t game = GameProcess::Start(Play(data, kill), out);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        GameProcess::Kill(game);

        for (const char* file : {"progress.db", "outbox.db"})
            if (fs::exists(data / file)) {
                ASSERT_EQ(Integrity(data / file), "ok") << file;
            }
        const int stored = StoredLevelsPlayed(data / "progress.db");
        ASSERT_GE(stored, counted) << "progress went down";
        std::vector<int> lines = LevelLines(out);
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), counted + 1) << "the run did not resume from the level the store counted";
            for (size_t n = 1; n < lines.size(); ++n) EXPECT_EQ(lines[n], lines[n - 1] + 1);
            // A level's line comes when it is complete, its count when the next one loads: a kill
            // between the two leaves them one apart.
            EXPECT_LE(std::abs(lines.back() - stored), 1);
        } else {
            EXPECT_LE(stored, counted + 1);
        }
        levelsSeen += static_cast<int>(lines.size());
        counted = stored;
    }
    RecordProperty("kills", kills);
    RecordProperty("levelsPlayed", counted);
    std::printf("kill drill: %d kills, store levelsPlayed %d, %d level lines\n", kills, counted, levelsSeen);
    EXPECT_GT(counted, 0) << "no kill came after a level was complete";
}

// Stdout to a file must not hold the lines back: a killed run keeps what it printed.
TEST(KillDrill, LevelLinesReachAFileAsTheyAreWritten) {
    TempDir dir;
    fs::path out = dir / "out";
    pid_t game = GameProcess::Start(Play(dir / "data", 1), out);
    ASSERT_GT(game, 0);
    bool seen = false;
    for (int wait = 0; wait < 100 && !seen; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        seen = !LevelLines(out).empty();
    }
    GameProcess::Kill(game);
    EXPECT_TRUE(seen) << "no level line in " << out << " after 3 s";
}
