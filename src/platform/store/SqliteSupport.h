#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Internal to the SQLite-backed store and outbox, not for game code: the calls both make in
// the same way, so that a fix to one reaches the other.
class SqliteSupport {
public:
    // Why a call on `db` failed; a null `db` means SQLite could not even allocate it.
    static std::string ErrorText(sqlite3* db);
    // Reasons end up in one log line, and SQLite's messages can carry line breaks.
    static std::string OneLine(std::string text);
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than ''.
    static void BindText(sqlite3_stmt* statement, int index, std::string_view text);
    static std::string ColumnText(sqlite3_stmt* row, int column);
    // The first column of the first row as text (empty when no row); nullopt (and `error`) when
    // the query fails.
    static std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& error);
    // Empty on success, else why the statement failed.
    static std::string Exec(sqlite3* db, const char* sql);
    // The column names of `table` in order; none when it does not exist (or `error` is set).
    static std::vector<std::string> Columns(sqlite3* db, const std::string& table, std::string& error);
    // Empty when `db` passes the integrity check; `tables` gets how many tables it holds.
    static std::string CheckIntegrity(sqlite3* db, std::string& tables);
    // True when SQLite's result code says the file itself is damaged (not a database,
    // malformed), as opposed to the disk, the permissions or a lock being in the way.
    static bool IsDamage(int resultCode);
    // Why the existing `file` cannot be used as it is, one line; empty when `checkSound` finds
    // it sound. `damaged` tells whether the reason lies in the file's bytes (what `checkSound`
    // reports, or damage SQLite reports) rather than in reaching them. No -wal/-shm is left
    // behind that was not there before.
    static std::string CheckExisting(const std::filesystem::path& file, std::string (*checkSound)(sqlite3*),
                                     bool& damaged);
    // A read-only connection that leaves no side files behind once closed with CloseReadOnly:
    // the usual one, or, when that cannot be had (no room for the -shm index, a side file of
    // another owner), one that reads the main file alone. Null with `error` when neither opens.
    // `missing` gets the side files that were not there, for CloseReadOnly to remove.
    static sqlite3* OpenReadOnly(const std::filesystem::path& file, std::string& error,
                                 std::vector<std::filesystem::path>& missing);
    static void CloseReadOnly(sqlite3* db, const std::vector<std::filesystem::path>& missing);
    // A read-write connection to `file` (made when missing) that `configure` has set up; null
    // with `error` (one line) when the file cannot be written or set up. A file or side file
    // this process may not write is refused before SQLite opens it, so no side file is made
    // with the file's read-only mode.
    static sqlite3* OpenWritable(const std::filesystem::path& file, std::string (*configure)(sqlite3*),
                                 std::string& error, bool& damaged);
    // The store's and the outbox's open: an existing `file` must pass CheckExisting with
    // `checkSound`, then it is opened as OpenWritable does. Null with `error` and `damaged` as those say.
    static sqlite3* OpenChecked(const std::filesystem::path& file, std::string (*checkSound)(sqlite3*),
                                std::string (*configure)(sqlite3*), std::string& error, bool& damaged);
    // SQLite's message with the system's reason for a failed open or I/O, when it has one.
    static std::string ErrorWithCause(sqlite3* db);
    // WAL journal with the given `synchronous` level; empty on success, else why not.
    static std::string UseWal(sqlite3* db, const char* synchronousPragma);
};

}  // namespace engine
