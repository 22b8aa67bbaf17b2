#include "platform/store/SqliteSupport.h"

namespace engine {

std::string SqliteSupport::ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string SqliteSupport::OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

void SqliteSupport::BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string SqliteSupport::ColumnText(sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

std::optional<std::string> SqliteSupport::QueryText(sqlite3* db, const char* sql, std::string& error) {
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

std::string SqliteSupport::Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string error = message ? message : ErrorText(db);
    sqlite3_free(message);
    return error;
}

std::vector<std::string> SqliteSupport::Columns(sqlite3* db, const std::string& table, std::string& error) {
    std::vector<std::string> names;
    std::string sql = "SELECT name FROM pragma_table_info('" + table + "')";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        error = ErrorText(db);
        return names;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) names.push_back(ColumnText(statement, 0));
    sqlite3_finalize(statement);
    return names;
}

std::string SqliteSupport::CheckIntegrity(sqlite3* db, std::string& tables) {
    std::string error;
    std::optional<std::string> count =
        QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", error);
    if (!count) return error;
    tables = *count;
    std::optional<std::string> integrity = QueryText(db, "PRAGMA integrity_check(1)", error);
    if (!integrity) return "integrity check failed: " + error;
    if (*integrity != "ok") return "integrity check failed: " + *integrity;
    return {};
}

// A read-only look first: a read-write connection would checkpoint and delete the -wal on
// close, rewriting the very file that may have to be kept aside as it is.
std::string SqliteSupport::CheckExisting(const std::filesystem::path& file,
                                         std::string (*checkSound)(sqlite3*)) {
    sqlite3* db = nullptr;
    std::string bad;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        bad = "cannot open: " + ErrorText(db);
    else
        bad = checkSound(db);
    sqlite3_close(db);
    return OneLine(bad);
}

sqlite3* SqliteSupport::OpenWritable(const std::filesystem::path& file, std::string (*configure)(sqlite3*),
                                     std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open: " + ErrorText(db);
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        error = "the file is read-only";
    } else {
        sqlite3_busy_timeout(db, 2000);
        error = configure(db);
    }
    if (error.empty()) return db;
    sqlite3_close(db);
    error = OneLine(error);
    return nullptr;
}

std::string SqliteSupport::UseWal(sqlite3* db, const char* synchronousPragma) {
    std::string error;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL", error);
    if (!mode) return error;
    if (*mode != "wal") return "cannot use the WAL journal (journal mode stays '" + *mode + "')";
    return Exec(db, synchronousPragma);
}

}  // namespace engine
