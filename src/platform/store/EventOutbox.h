#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One message an SDK simulator sent, as a person inspecting the traffic reads it.
struct OutboxRecord {
    int64_t id = 0;                 // order of arrival, from 1; given by the outbox
    std::string time;               // wall clock, UTC, "2025-01-31T14:05:09.250Z"; stamped at Append when empty
    std::string client;             // "GameAnalytics", "Firebase", ...
    std::string kind;               // the client's kind of message: "design", "progression", "event", ...
    std::string name;               // the event id or name
    std::string parameters = "{}";  // a JSON value, usually an object
};

// Where the SDK simulators write what they would have sent: an append-only log that tools and
// tests read back in arrival order. Main thread only.
class EventOutbox {
public:
    static constexpr const char* kFileName = "outbox.db";

    virtual ~EventOutbox() = default;

    // The parameters are stored as given: the caller makes the JSON.
    void Append(std::string_view client, std::string_view kind, std::string_view name,
                std::string_view parametersJson = "{}");
    void Append(OutboxRecord record);  // id is ignored; time kept when given

    virtual std::vector<OutboxRecord> ReadAll() const = 0;  // in arrival order
    // The records of one client, in arrival order: what a client reads back of its own at start,
    // without the cost of every other client's traffic.
    virtual std::vector<OutboxRecord> ReadClient(std::string_view client) const = 0;
    virtual int64_t Count() const = 0;

    // dataDir/outbox.db as a SqliteOutbox, and never fails to give an outbox. A file whose
    // contents are damaged is moved aside (outbox.db.corrupt-YYYYmmdd-HHMMSS, with its -wal/-shm)
    // and a fresh one starts; a file that cannot be reached or written (full disk, I/O,
    // permission, lock) is left as it is and gives a MemoryOutbox. Either way one error line names
    // the file and what happened to it. A directory that cannot be made or written gives a
    // MemoryOutbox with a warning: the progress store reports that folder with its error.
    static std::unique_ptr<EventOutbox> Open(const std::filesystem::path& dataDir);

    static std::string WallClockStamp();  // now, in the form of OutboxRecord::time

    // Keys and unit ids: whatever a record would carry of them is written as kRedacted, so the
    // outbox shows what would have been sent without the build's secrets. For the whole process.
    static constexpr const char* kRedacted = "[redacted]";
    static constexpr size_t kShortestSecret = 8;  // shorter values are not taken
    static void AddSecret(std::string secret);
    static std::string Redacted(std::string text);

protected:
    EventOutbox() = default;
    EventOutbox(const EventOutbox&) = default;
    EventOutbox& operator=(const EventOutbox&) = default;

    virtual void Write(OutboxRecord& record) = 0;  // gives the id and keeps the record

private:
    static std::vector<std::string>& Secrets();
};

}  // namespace engine
