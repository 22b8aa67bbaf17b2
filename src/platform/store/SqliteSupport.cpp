/*
 * Opens SQLite files in stages, so that an existing file is examined before anything may write to
 * it. OpenChecked sends an existing file through CheckExisting, a read-only connection that runs
 * the caller's checkSound, and goes on to OpenWritable and the caller's configure only when that
 * finds nothing wrong. OpenReadOnly and CloseReadOnly are a pair, tied by the list of side files
 * absent before the open. Nothing is kept between calls: failures travel back as text, and
 * SQLite's result code, read before the connection closes, decides whether the file counts as
 * damaged.
 */
#include "platform/store/SqliteSupport.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::string SqliteSupport::ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string SqliteSupport::OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

void SqliteSupport::BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must outlive the
    // step that uses it, until the parameter is rebound or cleared.
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string SqliteSupport::ColumnText(sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    if (!text) return {};
    // The byte count is asked for after sqlite3_column_text, since that call may convert the value
    // and the count must match the converted text. Passing the length also keeps embedded zero
    // bytes.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

std::optional<std::string> SqliteSupport::QueryText(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = ErrorText(db);
        return std::nullopt;
    }
    // Starts as an engaged empty string, so a query without rows gives "" and only a failed step
    // turns it into nullopt.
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
    // The message was allocated by sqlite3_exec and is already copied into error; freeing null
    // does nothing.
    sqlite3_free(message);
    return error;
}

std::vector<std::string> SqliteSupport::Columns(sqlite3* db, const std::string& table, std::string& error) {
    std::vector<std::string> names;
    // The name is pasted between the quotes unescaped, so it must not contain a quote itself. An
    // unknown table yields no rows rather than an error.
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
    // The count comes back as text, so a database without tables gives "0", which is what the
    // store's CheckSound compares with.
    std::optional<std::string> count = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", error);
    if (!count) return error;
    tables = *count;
    // The argument 1 stops the check at the first problem; a sound database answers with the
    // single row "ok".
    std::optional<std::string> integrity = QueryText(db, "PRAGMA integrity_check(1)", error);
    if (!integrity) return "integrity check failed: " + error;
    if (*integrity != "ok") return "integrity check failed: " + *integrity;
    return {};
}

bool SqliteSupport::IsDamage(int resultCode) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string SqliteSupport::ErrorWithCause(sqlite3* db) {
    std::string text = ErrorText(db);
    if (!db) return text;
    int code = sqlite3_errcode(db);
    int system = sqlite3_system_errno(db);
    // The system's error number is added only for codes where the operating system can be the
    // cause; an SQL or schema error keeps SQLite's text alone.
    if (system != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL ||
                        code == SQLITE_READONLY || code == SQLITE_PERM))
        text += std::string(" (") + std::strerror(system) + ")";
    return text;
}

namespace {

// Must run before the file is opened, because afterwards a side file SQLite made looks like one
// that was already there.
std::vector<std::filesystem::path> MissingSideFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> missing;
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path path = file.string() + side;
        std::error_code ec;
        // When the lookup itself fails the path is not listed, so a side file that may exist is
        // never removed later.
        if (!std::filesystem::exists(path, ec) && !ec) missing.push_back(path);
    }
    return missing;
}

// SQLite gives the side files it makes the main file's mode: a read-only look at a read-only
// file would otherwise leave a read-only -wal/-shm that stops every later write.
void RemoveMade(const std::vector<std::filesystem::path>& made) {
    std::error_code ec;
    for (const auto& path : made) std::filesystem::remove(path, ec);
}

// The main file alone, its -wal ignored: what a connection can read when it cannot have an
// index in a -shm.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : file.string()) {
        // Escaping keeps a '?' or '#' in the path from ending it early: '?' is 0x3F, so it becomes
        // '%', hex[3], hex[15], or "%3F".
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') uri += static_cast<char>(c);
        else uri += {'%', hex[c >> 4], hex[c & 15]};
    }
    return uri + "?immutable=1";
}

// sqlite3_open_v2 can succeed without reading the file, so a small query forces the first real
// read.
bool Readable(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// A read-only look first: a read-write connection would checkpoint and delete the -wal on
// close, rewriting the very file that may have to be kept aside as it is.
std::string SqliteSupport::CheckExisting(const std::filesystem::path& file, std::string (*checkSound)(sqlite3*),
                                         bool& damaged) {
    std::vector<std::filesystem::path> missing = MissingSideFiles(file);
    sqlite3* db = nullptr;
    std::string bad;
    damaged = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        damaged = db && IsDamage(sqlite3_extended_errcode(db));
        bad = "cannot open: " + ErrorWithCause(db);
    } else {
        bad = checkSound(db);
        int code = sqlite3_extended_errcode(db);
        // A complaint while SQLite's last code is OK, ROW or DONE came from checkSound's own
        // rules, such as wrong columns, so the contents are at fault. A code such as SQLITE_BUSY
        // means the file could not be reached, and damaged stays false.
        damaged = !bad.empty() && (IsDamage(code) || code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE);
        if (!bad.empty() && !damaged) bad += " (" + ErrorWithCause(db) + ")";
    }
    sqlite3_close(db);
    RemoveMade(missing);
    return OneLine(bad);
}

sqlite3* SqliteSupport::OpenReadOnly(const std::filesystem::path& file, std::string& error,
                                     std::vector<std::filesystem::path>& missing) {
    missing = MissingSideFiles(file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK && Readable(db)) return db;
    // Kept from the first attempt: if the immutable one fails too, this is the reason the caller
    // gets.
    error = ErrorWithCause(db);
    sqlite3_close(db);
    RemoveMade(missing);
    db = nullptr;
    // Changes still sitting only in the -wal are not seen through this connection.
    if (sqlite3_open_v2(ImmutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        Readable(db)) {
        error.clear();
        return db;
    }
    error = OneLine(error);
    sqlite3_close(db);
    RemoveMade(missing);
    return nullptr;
}

void SqliteSupport::CloseReadOnly(sqlite3* db, const std::vector<std::filesystem::path>& missing) {
    sqlite3_close(db);
    RemoveMade(missing);
}

namespace {

// Root writes through any mode, so access() only refuses what this process truly may not write.
std::string NotWritable(const std::filesystem::path& file) {
    // A file that is missing, or whose lookup fails, passes here and is left for the SQLite open
    // to create or report.
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && access(file.c_str(), W_OK) != 0)
        return "the file is read-only (" + std::string(std::strerror(errno)) + ")";
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path path = file.string() + side;
        if (std::filesystem::exists(path, ec) && access(path.c_str(), W_OK) != 0)
            return "its side file " + path.string() + " is read-only (" + std::strerror(errno) +
                   "); it is left as it is";
    }
    return {};
}

}  // namespace

sqlite3* SqliteSupport::OpenWritable(const std::filesystem::path& file, std::string (*configure)(sqlite3*),
                                     std::string& error, bool& damaged) {
    damaged = false;
    if (error = NotWritable(file); !error.empty()) return nullptr;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open: " + ErrorWithCause(db);
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite may answer a read-write open with a read-only connection and still return OK,
        // hence the separate question.
        error = "the file is read-only";
    } else {
        // Set before configure, whose statements need locks: a locked file is retried for up to
        // 2000 ms before it counts as a failure.
        sqlite3_busy_timeout(db, 2000);
        error = configure(db);
        if (!error.empty()) error += " (" + ErrorWithCause(db) + ")";
    }
    if (error.empty()) return db;
    damaged = db && IsDamage(sqlite3_extended_errcode(db));
    sqlite3_close(db);
    error = OneLine(error);
    return nullptr;
}

sqlite3* SqliteSupport::OpenChecked(const std::filesystem::path& file, std::string (*checkSound)(sqlite3*),
                                    std::string (*configure)(sqlite3*), std::string& error, bool& damaged) {
    std::error_code ec;
    // A failed lookup counts as existing, so the file is checked rather than opened for writing
    // unseen.
    if (std::filesystem::exists(file, ec) || ec) {
        if (error = CheckExisting(file, checkSound, damaged); !error.empty()) return nullptr;
    }
    return OpenWritable(file, configure, error, damaged);
}

std::string SqliteSupport::UseWal(sqlite3* db, const char* synchronousPragma) {
    std::string error;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL", error);
    if (!mode) return error;
    if (*mode != "wal") return "cannot use the WAL journal (journal mode stays '" + *mode + "')";
    // The synchronous level belongs to the connection, not the file, so it has to be set at each
    // open.
    return Exec(db, synchronousPragma);
}

}  // namespace engine
