#include "platform/store/SqliteOutbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS outbox ("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL,"
    " client TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO outbox (id, time, client, kind, name, parameters) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
const std::vector<std::string> kColumns = {"id", "time", "client", "kind", "name", "parameters"};

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

// The first column of the first row as text; nullopt (and `error`) when the query fails.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = ErrorText(db);
        return std::nullopt;
    }
    std::optional<std::string> text = std::string();
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) text = ColumnText(statement, 0);
    else if (rc != SQLITE_DONE) error = ErrorText(db), text.reset();
    sqlite3_finalize(statement);
    return text;
}

std::vector<std::string> Columns(sqlite3* db, std::string& error) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('outbox')", -1, &statement, nullptr) !=
        SQLITE_OK) {
        error = ErrorText(db);
        return names;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) names.push_back(ColumnText(statement, 0));
    sqlite3_finalize(statement);
    return names;
}

// Empty when the file is a database that passes the integrity check and holds our table as we
// make it, or nothing yet.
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
    if (columns.empty() && *tables != "0") return "bad schema: no table 'outbox' (holds other tables)";
    if (!columns.empty() && columns != kColumns)
        return "bad schema: table 'outbox' does not have the columns id, time, client, kind, name, parameters";
    return {};
}

// Read-only, so that a file which has to be kept aside is not rewritten by a checkpoint.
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

// synchronous=NORMAL: in WAL mode a record survives the game crashing, and analytics traffic
// is not worth a disk flush per event.
std::string Configure(sqlite3* db) {
    std::string error;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL", error);
    if (!mode) return error;
    if (*mode != "wal") return "cannot use the WAL journal (journal mode stays '" + *mode + "')";
    char* message = nullptr;
    if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, &message) == SQLITE_OK &&
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    error = message ? message : ErrorText(db);
    sqlite3_free(message);
    return error;
}

}  // namespace

SqliteOutbox::OpenResult SqliteOutbox::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) || ec) {
        if (std::string bad = CheckExisting(file); !bad.empty()) return {nullptr, OpenFault::Unusable, bad};
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](std::string reason) {
        sqlite3_close(db);
        return OpenResult{nullptr, OpenFault::Unwritable, OneLine(std::move(reason))};
    };
    if (rc != SQLITE_OK) return fail("cannot open: " + ErrorText(db));
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
    sqlite3_busy_timeout(db, 2000);
    if (std::string e = Configure(db); !e.empty()) return fail(e);
    std::unique_ptr<SqliteOutbox> outbox(new SqliteOutbox(file, db));
    if (std::string e = outbox->Prepare(); !e.empty()) return {nullptr, OpenFault::Unwritable, OneLine(e)};
    return {std::move(outbox), OpenFault::None, {}};
}

SqliteOutbox::SqliteOutbox(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteOutbox::~SqliteOutbox() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

std::string SqliteOutbox::Prepare() {
    if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK) return ErrorText(db_);
    std::string error;
    std::optional<std::string> last = QueryText(db_, "SELECT coalesce(max(id), 0) FROM outbox", error);
    if (!last) return error;
    nextId_ = std::stoll(*last) + 1;
    return {};
}

// The id is given here rather than by SQLite, so records the file refused keep their place
// among the ones it took later.
void SqliteOutbox::Write(OutboxRecord& record) {
    record.id = nextId_++;
    sqlite3_bind_int64(insert_, 1, record.id);
    BindText(insert_, 2, record.time);
    BindText(insert_, 3, record.client);
    BindText(insert_, 4, record.kind);
    BindText(insert_, 5, record.name);
    BindText(insert_, 6, record.parameters);
    if (sqlite3_step(insert_) != SQLITE_DONE) {
        if (!reportedFailure_)
            Log::Error("outbox: " + file_.string() + ": could not save a record: " + OneLine(ErrorText(db_)) +
                       "; records are kept in memory until the game quits (further failures are not logged)");
        reportedFailure_ = true;
        unsaved_.push_back(record);
    }
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
}

std::vector<OutboxRecord> SqliteOutbox::ReadAll() const {
    std::vector<OutboxRecord> records;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT id, time, client, kind, name, parameters FROM outbox ORDER BY id", -1,
                           &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW)
            records.push_back({sqlite3_column_int64(rows, 0), ColumnText(rows, 1), ColumnText(rows, 2),
                               ColumnText(rows, 3), ColumnText(rows, 4), ColumnText(rows, 5)});
    }
    sqlite3_finalize(rows);
    records.insert(records.end(), unsaved_.begin(), unsaved_.end());
    std::stable_sort(records.begin(), records.end(),
                     [](const OutboxRecord& a, const OutboxRecord& b) { return a.id < b.id; });
    return records;
}

int64_t SqliteOutbox::Count() const {
    int64_t count = static_cast<int64_t>(unsaved_.size());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM outbox", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count += sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

}  // namespace engine
