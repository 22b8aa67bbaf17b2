#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SqliteSupport.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL)";
// REPLACE rather than an ON CONFLICT upsert: the row is the whole entry, so dropping the old one
// loses nothing, and SQLite runs the plain insert path, measurably cheaper per save.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)";

using Sql = SqliteSupport;

// Empty when the file reads as sound: a database that passes the integrity check and either
// holds our table as we make it or holds nothing yet.
std::string CheckSound(sqlite3* db) {
    std::string tables;
    std::string error = Sql::CheckIntegrity(db, tables);
    if (!error.empty()) return error;
    std::vector<std::string> columns = Sql::Columns(db, "kv", error);
    if (!error.empty()) return error;
    if (columns.empty() && tables != "0") return "bad schema: no table 'kv' (holds other tables)";
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"})
        return "bad schema: table 'kv' does not have the columns key, type, value";
    return {};
}

// synchronous=FULL: progress is written seldom, and a save must outlast a power loss as well as
// the game crashing.
std::string Configure(sqlite3* db) {
    if (std::string e = Sql::UseWal(db, "PRAGMA synchronous = FULL"); !e.empty()) return e;
    return Sql::Exec(db, kCreateTable);
}

// Why a stored row cannot be read back as a typed value; empty when it can.
std::string ReadRow(sqlite3_stmt* row, MemoryStore& into) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "key is not text";
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const unsigned char* typeText = sqlite3_column_text(row, 1);
    std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    int valueType = sqlite3_column_type(row, 2);
    if (type == "int" && valueType == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return "key '" + key + "': int out of 32-bit range";
        into.SetInt(key, static_cast<int32_t>(value));
    } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        into.SetFloat(key, static_cast<float>(sqlite3_column_double(row, 2)));
    } else if (type == "string" && valueType == SQLITE_TEXT) {
        into.SetString(key, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                                             static_cast<size_t>(sqlite3_column_bytes(row, 2))));
    } else {
        return "key '" + key + "': type '" + type + "' does not match its value";
    }
    return {};
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& file) {
    std::string error;
    bool damaged = false;
    sqlite3* db = Sql::OpenChecked(file, CheckSound, Configure, error, damaged);
    if (!db) return {nullptr, damaged ? OpenFault::Unusable : OpenFault::Unwritable, error};
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
    if (std::string e = store->Prepare(); !e.empty()) return {nullptr, OpenFault::Unwritable, Sql::OneLine(e)};
    if (std::string e = ReadRows(db, file, store->mirror_); !e.empty()) {
        bool bad = Sql::IsDamage(sqlite3_extended_errcode(db));
        return {nullptr, bad ? OpenFault::Unusable : OpenFault::Unwritable, Sql::OneLine(e)};
    }
    return {std::move(store), OpenFault::None, {}};
}

std::string SqliteStore::ReadInto(const std::filesystem::path& file, MemoryStore& into) {
    std::string error;
    std::vector<std::filesystem::path> made;
    sqlite3* db = Sql::OpenReadOnly(file, error, made);
    if (!db) return "cannot read it: " + error;
    error = ReadRows(db, file, into);
    Sql::CloseReadOnly(db, made);
    return error.empty() ? error : "cannot read it: " + Sql::OneLine(error);
}

SqliteStore::SqliteStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

std::string SqliteStore::Prepare() {
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv", -1, &deleteAll_, nullptr) != SQLITE_OK)
        return Sql::ErrorText(db_);
    return {};
}

std::string SqliteStore::ReadRows(sqlite3* db, const std::filesystem::path& file, MemoryStore& into) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) {
        // A store that never got its table holds no progress yet.
        if (std::string(sqlite3_errmsg(db)).starts_with("no such table")) return {};
        return Sql::ErrorWithCause(db);
    }
    int skipped = 0;
    std::string first;
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string bad = ReadRow(rows, into);
        if (bad.empty()) continue;
        if (skipped++ == 0) first = bad;
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return Sql::ErrorWithCause(db);
    // Stray rows only come from outside edits; they stay in the file until the game writes
    // their key again, and the rest of the progress is still good to use.
    if (skipped > 0)
        Log::Error("store: " + file.string() + ": skipped " + std::to_string(skipped) +
                   " unreadable entries (first: " + first + "); they stay in the file");
    return {};
}

std::optional<int32_t> SqliteStore::GetInt(std::string_view key) const { return mirror_.GetInt(key); }
std::optional<float> SqliteStore::GetFloat(std::string_view key) const { return mirror_.GetFloat(key); }
std::optional<std::string> SqliteStore::GetString(std::string_view key) const { return mirror_.GetString(key); }
bool SqliteStore::HasKey(std::string_view key) const { return mirror_.HasKey(key); }

sqlite3_stmt* SqliteStore::BeginUpsert(std::string_view key, const char* type) {
    Sql::BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
    return upsert_;
}

// Each statement runs in autocommit, so it is one transaction, committed when step returns.
// The key is null for a change to every key.
void SqliteStore::Commit(sqlite3_stmt* statement, const char* verb, std::optional<std::string_view> key) {
    if (sqlite3_step(statement) != SQLITE_DONE && !reportedFailure_) {
        std::string what = std::string(verb) + (key ? " key '" + std::string(*key) + "'" : " all keys");
        Log::Error("store: " + file_.string() + ": could not " + what + ": " + Sql::ErrorWithCause(db_) +
                   "; changes hold only until the game quits (further failures are not logged)");
        reportedFailure_ = true;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// The mirror holds what the file holds as long as no write failed: a value it already has
// is on disk, and writing it again would cost a synced transaction for nothing.
bool SqliteStore::Holds(std::string_view key, const MemoryStore::Value& value) const {
    return !reportedFailure_ && mirror_.Holds(key, value);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    if (Holds(key, value)) return;
    sqlite3_bind_int(BeginUpsert(key, "int"), 3, value);
    Commit(upsert_, "save", key);
    mirror_.SetInt(key, value);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) return mirror_.SetFloat(key, value);  // the mirror refuses it with the error line
    if (Holds(key, value)) return;
    sqlite3_bind_double(BeginUpsert(key, "float"), 3, value);
    Commit(upsert_, "save", key);
    mirror_.SetFloat(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (Holds(key, std::string(value))) return;
    Sql::BindText(BeginUpsert(key, "string"), 3, value);
    Commit(upsert_, "save", key);
    mirror_.SetString(key, value);
}

void SqliteStore::DeleteKey(std::string_view key) {
    Sql::BindText(delete_, 1, key);
    Commit(delete_, "delete", key);
    mirror_.DeleteKey(key);
}

void SqliteStore::DeleteAll() {
    Commit(deleteAll_, "delete", std::nullopt);
    mirror_.DeleteAll();
}

}  // namespace engine
