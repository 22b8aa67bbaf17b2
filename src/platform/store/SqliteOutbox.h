#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/EventOutbox.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The outbox as the table `outbox` (id, time, client, kind, name, parameters) in one SQLite
// file, WAL journal. Each Append is its own transaction. This process must be the file's only
// writer; readers (tools, `sqlite3 outbox.db`) may look at any time. An append that cannot be
// written is kept in memory and still read back, and the first such failure logs one error.
class SqliteOutbox : public EventOutbox {
public:
    enum class OpenFault {
        None,
        Unwritable,  // cannot be created, reached or written (full disk, I/O, permission, lock); left as it was
        Unusable,    // there, and its contents are damaged (garbage, bad schema, damage)
    };
    struct OpenResult {
        std::unique_ptr<SqliteOutbox> outbox;  // set exactly when fault is None
        OpenFault fault = OpenFault::None;
        std::string reason;  // for the caller's one log line
    };

    // Opens or creates the file; a fault is not logged. An existing file is checked through a
    // read-only connection first, so a bad one is left as it was found.
    static OpenResult Open(const std::filesystem::path& file);

    ~SqliteOutbox() override;
    SqliteOutbox(const SqliteOutbox&) = delete;
    SqliteOutbox& operator=(const SqliteOutbox&) = delete;

    std::vector<OutboxRecord> ReadAll() const override;
    std::vector<OutboxRecord> ReadClient(std::string_view client) const override;
    int64_t Count() const override;

    const std::filesystem::path& File() const { return file_; }

protected:
    void Write(OutboxRecord& record) override;

private:
    SqliteOutbox(std::filesystem::path file, sqlite3* db);
    std::string Prepare();
    std::vector<OutboxRecord> Read(std::optional<std::string_view> client) const;  // all without a client

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    int64_t nextId_ = 1;
    std::vector<OutboxRecord> unsaved_;  // appends the file refused, in order
    bool reportedFailure_ = false;
};

}  // namespace engine
