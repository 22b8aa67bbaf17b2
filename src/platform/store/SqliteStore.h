#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value table in one SQLite file (WAL journal, synchronous=FULL). Write-through: every
// Set/Delete is its own transaction, committed and synced before the call returns (a Set of the
// value the key already holds has nothing to write). Reads come from an in-memory mirror loaded
// at open and kept in step by the writes, so this process must be the file's only writer. The
// first write that fails logs one error; the mirror still takes it, so the session reads what it
// wrote.
class SqliteStore : public KeyValueStore {
public:
    enum class OpenFault {
        None,
        Unwritable,  // cannot be created, reached or written (full disk, I/O, permission, lock); left as it was
        Unusable,    // there, and SQLite or our checks find its contents damaged (garbage, bad schema, damage)
    };
    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // set exactly when fault is None
        OpenFault fault = OpenFault::None;
        std::string reason;  // what is wrong, for the caller's one log line
    };

    // Opens or creates the file. A fault is not logged: the caller decides what to do and says
    // so. An existing file is first checked through a read-only connection, so a bad one is
    // left byte for byte as it was found (SQLite may rebuild its -shm index).
    static OpenResult Open(const std::filesystem::path& file);

    // Reads what a store file holds into `into` without writing to it or leaving side files
    // behind: for a session that cannot save there. Empty on success, else why not (one line).
    static std::string ReadInto(const std::filesystem::path& file, MemoryStore& into);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    using KeyValueStore::GetFloat;
    using KeyValueStore::GetInt;
    using KeyValueStore::GetString;

    std::optional<int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    const std::filesystem::path& File() const { return file_; }

private:
    SqliteStore(std::filesystem::path file, sqlite3* db);
    std::string Prepare();
    static std::string ReadRows(sqlite3* db, const std::filesystem::path& file, MemoryStore& into);
    sqlite3_stmt* BeginUpsert(std::string_view key, const char* type);
    void Commit(sqlite3_stmt* statement, const char* verb, std::optional<std::string_view> key);
    bool Holds(std::string_view key, const MemoryStore::Value& value) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    MemoryStore mirror_;
    bool reportedFailure_ = false;
};

}  // namespace engine
