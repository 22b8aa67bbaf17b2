#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than ''.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Runs a statement that returns at most one interesting text; empty optional on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = ErrorText(db);
        return std::nullopt;
    }
    std::string text;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* column = sqlite3_column_text(statement, 0);
        if (column) text = reinterpret_cast<const char*>(column);
    } else if (rc != SQLITE_DONE) {
        error = ErrorText(db);
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    sqlite3_finalize(statement);
    return text;
}

std::string Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string error = message ? message : ErrorText(db);
    sqlite3_free(message);
    return error;
}

std::vector<std::string> Columns(sqlite3* db, std::string& error) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv')", -1, &statement, nullptr) !=
        SQLITE_OK) {
        error = ErrorText(db);
        return names;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return names;
}

// Empty when the file reads as sound: a database that passes the integrity check and either
// holds our table as we make it or holds nothing yet.
std::string CheckSound(sqlite3* db) {
    std::string error;
    std::optional<std::string> tables =
        QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", error);
    if (!tables) return error;
    std::optional<std::string> integrity = QueryText(db, "PRAGMA integrity_check(1)", error);
    if (!integrity) return "integrity check failed: " + error;
    if (*integrity != "ok") return "integrity check failed: " + *integrity;
    std::vector<std::string> columns = Columns(db, error);
    if (!error.empty()) return error;
    if (columns.empty() && *tables != "0") return "bad schema: no table 'kv' (holds other tables)";
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"})
        return "bad schema: table 'kv' does not have the columns key, type, value";
    return {};
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A read-only look first: a read-write connection would checkpoint and delete the -wal on
// close, rewriting the very file that may have to be kept aside as it is.
std::string CheckExisting(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string bad;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        bad = "cannot open: " + ErrorText(db);
    else
        bad = CheckSound(db);
    sqlite3_close(db);
    return OneLine(bad);
}

std::string Configure(sqlite3* db) {
    std::string error;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL", error);
    if (!mode) return error;
    if (*mode != "wal") return "cannot use the WAL journal (journal mode stays '" + *mode + "')";
    if (std::string e = Exec(db, "PRAGMA synchronous = FULL"); !e.empty()) return e;
    return Exec(db, kCreateTable);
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
    std::error_code ec;
    if (std::filesystem::exists(file, ec) || ec) {
        if (std::string bad = CheckExisting(file); !bad.empty()) return {nullptr, OpenFault::Unusable, bad};
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenFault fault, std::string reason) {
        sqlite3_close(db);
        return OpenResult{nullptr, fault, OneLine(std::move(reason))};
    };
    if (rc != SQLITE_OK) return fail(OpenFault::Unwritable, "cannot open: " + ErrorText(db));
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenFault::Unwritable, "the file is read-only");
    sqlite3_busy_timeout(db, 2000);
    if (std::string e = Configure(db); !e.empty()) return fail(OpenFault::Unwritable, e);
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
    if (std::string e = store->Prepare(); !e.empty()) return {nullptr, OpenFault::Unwritable, OneLine(e)};
    if (std::string e = store->Load(); !e.empty()) return {nullptr, OpenFault::Unusable, OneLine(e)};
    return {std::move(store), OpenFault::None, {}};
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
        return ErrorText(db_);
    return {};
}

std::string SqliteStore::Load() {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &rows, nullptr) != SQLITE_OK)
        return ErrorText(db_);
    int skipped = 0;
    std::string first;
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string bad = ReadRow(rows, mirror_);
        if (bad.empty()) continue;
        if (skipped++ == 0) first = bad;
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return ErrorText(db_);
    // Stray rows only come from outside edits; they stay in the file until the game writes
    // their key again, and the rest of the progress is still good to use.
    if (skipped > 0)
        Log::Error("store: " + file_.string() + ": skipped " + std::to_string(skipped) +
                   " unreadable entries (first: " + first + "); they stay in the file");
    return {};
}

std::optional<int32_t> SqliteStore::GetInt(std::string_view key) const { return mirror_.GetInt(key); }
std::optional<float> SqliteStore::GetFloat(std::string_view key) const { return mirror_.GetFloat(key); }
std::optional<std::string> SqliteStore::GetString(std::string_view key) const {
    return mirror_.GetString(key);
}
bool SqliteStore::HasKey(std::string_view key) const { return mirror_.HasKey(key); }

sqlite3_stmt* SqliteStore::BeginUpsert(std::string_view key, const char* type) {
    BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
    return upsert_;
}

// Each statement runs in autocommit, so it is one transaction, committed when step returns.
// The key is null for a change to every key.
void SqliteStore::Commit(sqlite3_stmt* statement, const char* verb, std::optional<std::string_view> key) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        std::string what = std::string(verb) + (key ? " key '" + std::string(*key) + "'" : " all keys");
        Log::Error("store: " + file_.string() + ": could not " + what + ": " + ErrorText(db_) +
                   "; the change holds only until the game quits");
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    sqlite3_bind_int(BeginUpsert(key, "int"), 3, value);
    Commit(upsert_, "save", key);
    mirror_.SetInt(key, value);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) return mirror_.SetFloat(key, value);  // the mirror refuses it with the error line
    sqlite3_bind_double(BeginUpsert(key, "float"), 3, value);
    Commit(upsert_, "save", key);
    mirror_.SetFloat(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    BindText(BeginUpsert(key, "string"), 3, value);
    Commit(upsert_, "save", key);
    mirror_.SetString(key, value);
}

void SqliteStore::DeleteKey(std::string_view key) {
    BindText(delete_, 1, key);
    Commit(delete_, "delete", key);
    mirror_.DeleteKey(key);
}

void SqliteStore::DeleteAll() {
    Commit(deleteAll_, "delete", std::nullopt);
    mirror_.DeleteAll();
}

}  // namespace engine
