/*
 * Saves outbox records in a SQLite table and keeps in memory those the file refuses. Open has the
 * file checked and configured, then Prepare compiles the insert and finds the next free id; Write
 * relies on both. Write numbers each record before trying to save it, and the reads merge table
 * rows with the unsaved records by that number, so callers see one log in arrival order.
 */
#include "platform/store/SqliteOutbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/SqliteSupport.h"

namespace engine {
namespace {

// INTEGER PRIMARY KEY makes id the table's rowid, so ordering by id and finding the highest one
// need no separate index.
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

using Sql = SqliteSupport;

// Must list the columns of kCreateTable in the same order. CheckSound compares the whole list, so
// after a change to both, a file with the former table is reported as bad schema.
const std::vector<std::string> kColumns = {"id", "time", "client", "kind", "name", "parameters"};

// Empty when the file is a database that passes the integrity check and holds our table as we
// make it, or nothing yet.
std::string CheckSound(sqlite3* db) {
    std::string tables;
    std::string error = Sql::CheckIntegrity(db, tables);
    if (!error.empty()) return error;
    std::vector<std::string> columns = Sql::Columns(db, "outbox", error);
    if (!error.empty()) return error;
    // No columns means there is no outbox table. With "0" tables the file is still blank and
    // Configure will make ours; with others it holds something else and is refused.
    if (columns.empty() && tables != "0") return "bad schema: no table 'outbox' (holds other tables)";
    if (!columns.empty() && columns != kColumns)
        return "bad schema: table 'outbox' does not have the columns id, time, client, kind, name, parameters";
    return {};
}

// synchronous=NORMAL: in WAL mode a record survives the game crashing, and analytics traffic
// is not worth a disk flush per event.
std::string Configure(sqlite3* db) {
    if (std::string e = Sql::UseWal(db, "PRAGMA synchronous = NORMAL"); !e.empty()) return e;
    return Sql::Exec(db, kCreateTable);
}

}  // namespace

SqliteOutbox::OpenResult SqliteOutbox::Open(const std::filesystem::path& file) {
    std::string error;
    bool damaged = false;
    sqlite3* db = Sql::OpenChecked(file, CheckSound, Configure, error, damaged);
    // The two faults differ for the caller: damaged contents are Unusable, while a file that could
    // not be opened or set up is Unwritable.
    if (!db) return {nullptr, damaged ? OpenFault::Unusable : OpenFault::Unwritable, error};
    // The constructor is private, so make_unique cannot reach it. From here the outbox owns the
    // connection, and a failure in Prepare closes it through the destructor.
    std::unique_ptr<SqliteOutbox> outbox(new SqliteOutbox(file, db));
    if (std::string e = outbox->Prepare(); !e.empty()) return {nullptr, OpenFault::Unwritable, Sql::OneLine(e)};
    return {std::move(outbox), OpenFault::None, {}};
}

SqliteOutbox::SqliteOutbox(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteOutbox::~SqliteOutbox() {
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still open,
    // and the connection would leak. Finalizing null, as after a failed Prepare, does nothing.
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

std::string SqliteOutbox::Prepare() {
    if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK) return Sql::ErrorText(db_);
    std::string error;
    // max(id) is NULL on an empty table, and coalesce makes it 0, so numbering starts at 1. A
    // table ending at id 41 continues with 42.
    std::optional<std::string> last = Sql::QueryText(db_, "SELECT coalesce(max(id), 0) FROM outbox", error);
    if (!last) return error;
    nextId_ = std::stoll(*last) + 1;
    return {};
}

// The id is given here rather than by SQLite, so records the file refused keep their place
// among the ones it took later.
void SqliteOutbox::Write(OutboxRecord& record) {
    record.id = nextId_++;
    sqlite3_bind_int64(insert_, 1, record.id);
    Sql::BindText(insert_, 2, record.time);
    Sql::BindText(insert_, 3, record.client);
    Sql::BindText(insert_, 4, record.kind);
    Sql::BindText(insert_, 5, record.name);
    Sql::BindText(insert_, 6, record.parameters);
    // With no transaction open, the step commits the row by itself. Anything but SQLITE_DONE means
    // it was not saved, so the record goes to unsaved_ each time, though only the first failure is
    // logged.
    if (sqlite3_step(insert_) != SQLITE_DONE) {
        if (!reportedFailure_)
            Log::Error("outbox: " + file_.string() + ": could not save a record: " + Sql::OneLine(Sql::ErrorText(db_)) +
                       "; records are kept in memory until the game quits (further failures are not logged)");
        reportedFailure_ = true;
        unsaved_.push_back(record);
    }
    // Runs after failures too, since SQLite rejects new bindings on a statement that was stepped
    // and not reset.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
}

std::vector<OutboxRecord> SqliteOutbox::ReadAll() const { return Read(std::nullopt); }

std::vector<OutboxRecord> SqliteOutbox::ReadClient(std::string_view client) const { return Read(client); }

std::vector<OutboxRecord> SqliteOutbox::Read(std::optional<std::string_view> client) const {
    std::vector<OutboxRecord> records;
    sqlite3_stmt* rows = nullptr;
    const char* sql = client
                          ? "SELECT id, time, client, kind, name, parameters FROM outbox WHERE client = ? ORDER BY id"
                          : "SELECT id, time, client, kind, name, parameters FROM outbox ORDER BY id";
    // If the query cannot be prepared, the result is just the unsaved records. An error while
    // stepping ends the loop with the rows read so far.
    if (sqlite3_prepare_v2(db_, sql, -1, &rows, nullptr) == SQLITE_OK) {
        // Bind positions count from 1, the column positions below from 0.
        if (client) Sql::BindText(rows, 1, *client);
        while (sqlite3_step(rows) == SQLITE_ROW)
            records.push_back({sqlite3_column_int64(rows, 0), Sql::ColumnText(rows, 1), Sql::ColumnText(rows, 2),
                               Sql::ColumnText(rows, 3), Sql::ColumnText(rows, 4), Sql::ColumnText(rows, 5)});
    }
    sqlite3_finalize(rows);
    for (const OutboxRecord& r : unsaved_)
        if (!client || r.client == *client) records.push_back(r);
    // Unsaved records were added at the end but may be older than saved ones: ids 1, 2, 4 from the
    // table and 3 from memory come out as 1, 2, 3, 4.
    std::stable_sort(records.begin(), records.end(),
                     [](const OutboxRecord& a, const OutboxRecord& b) { return a.id < b.id; });
    return records;
}

int64_t SqliteOutbox::Count() const {
    // Unsaved records have no row in the table, so adding the two counts takes none twice. If the
    // query fails, this number alone is returned.
    int64_t count = static_cast<int64_t>(unsaved_.size());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM outbox", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count += sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

}  // namespace engine
