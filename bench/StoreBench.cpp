/*
 * Times the same integer write through SqliteStore, through a bare SQLite statement, and through
 * MemoryStore, so the cost of the store layer can be told from that of the database under it. Each
 * iteration writes a new value under the same key. The two file variants work in a temporary
 * directory of their own, and close the database before deleting it.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

// mkdtemp fills in the X's inside the string's own buffer, so the result is copied into a path
// before the string goes away. A failure gives an empty path.
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-bench-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

// One committed, synced transaction per iteration: what a single progress save costs.
void SqliteSetInt(benchmark::State& state) {
    std::filesystem::path dir = MakeTempDir();
    engine::SqliteStore::OpenResult opened = engine::SqliteStore::Open(dir / "progress.db");
    if (!opened.store) {
        state.SkipWithError(("cannot open the store: " + opened.reason).c_str());
        return;
    }
    int32_t value = 0;
    for (auto _ : state) opened.store->SetInt("Level", ++value);
    opened.store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(SqliteSetInt);

// The floor under a store write: the same row written by a bare prepared statement in
// autocommit, on a file with the store's table and pragmas (WAL, synchronous=FULL).
void RawSqliteWrite(benchmark::State& state) {
    std::filesystem::path dir = MakeTempDir();
    sqlite3* db = nullptr;
    sqlite3_stmt* write = nullptr;
    // The chain stops at the first call that fails, so the error message read below belongs to
    // that call.
    const bool ready =
        sqlite3_open_v2((dir / "raw.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,"
                     " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value NOT NULL)",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES ('Level', 'int', ?1)", -1, &write,
                           nullptr) == SQLITE_OK;
    if (!ready) state.SkipWithError(("raw sqlite: " + std::string(db ? sqlite3_errmsg(db) : "no db")).c_str());
    int32_t value = 0;
    for (auto _ : state) {
        if (!ready) break;
        sqlite3_bind_int(write, 1, ++value);
        if (sqlite3_step(write) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // A statement must be reset before it can be bound again. The commit has already happened
        // by then: in autocommit it comes with the step that returns SQLITE_DONE.
        sqlite3_reset(write);
    }
    // The statement goes first, since sqlite3_close refuses while one is still open. Both calls
    // accept null, so this also serves a setup that failed halfway.
    sqlite3_finalize(write);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(RawSqliteWrite);

void MemorySetInt(benchmark::State& state) {
    engine::MemoryStore store;
    int32_t value = 0;
    for (auto _ : state) store.SetInt("Level", ++value);
    // Reading the value back keeps the writes observable to the optimizer.
    benchmark::DoNotOptimize(store.GetInt("Level"));
}
BENCHMARK(MemorySetInt);

}  // namespace
