/*
 * Carries a message from a simulator to whichever outbox is in use, and chooses that outbox at
 * start-up. Both Append forms end in the one that stamps the time, masks registered secrets and
 * then calls the subclass's Write. Open tries the SQLite file and falls back to memory, or to a
 * fresh file when the old contents are unusable. The secret list is shared by all outboxes, so it
 * can be filled before one is opened.
 */
#include "platform/store/EventOutbox.h"

#include <chrono>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/store/MemoryOutbox.h"
#include "platform/store/SqliteOutbox.h"
#include "platform/store/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<EventOutbox> MemoryWithError(const std::string& message) {
    Log::Error("outbox: " + message + "; SDK traffic is kept in memory only this session");
    return std::make_unique<MemoryOutbox>();
}

// The order matters: the damaged file must leave its name before Open is called again, or the same
// contents would be found. If either step fails, the session goes on in memory.
std::unique_ptr<EventOutbox> Recover(const fs::path& file, const std::string& reason) {
    std::string what = file.string() + " is not a usable outbox (" + reason + ")";
    fs::path aside = StoreFiles::FreeAsideName(file);
    if (std::string error = StoreFiles::MoveAside(file, aside); !error.empty())
        return MemoryWithError(what + "; could not move it aside to " + aside.string() + ": " + error);
    SqliteOutbox::OpenResult fresh = SqliteOutbox::Open(file);
    if (!fresh.outbox)
        return MemoryWithError(what + "; moved it to " + aside.string() +
                               "; a fresh outbox could not be opened: " + fresh.reason);
    Log::Error("outbox: " + what + "; moved it to " + aside.string() + " and started an empty outbox");
    // The explicit move is needed because a member of a local is not moved implicitly on return.
    return std::move(fresh.outbox);
}

// The progress store opens the same folder first and already reports it with an error.
std::unique_ptr<EventOutbox> MemoryWithWarning(const std::string& message) {
    Log::Warning("outbox: " + message + "; SDK traffic is kept in memory only this session");
    return std::make_unique<MemoryOutbox>();
}

}  // namespace

void EventOutbox::Append(std::string_view client, std::string_view kind, std::string_view name,
                         std::string_view parametersJson) {
    // The empty time makes the other overload stamp the record; the 0 is a placeholder until Write
    // gives the id.
    Append(OutboxRecord{0, {}, std::string(client), std::string(kind), std::string(name), std::string(parametersJson)});
}

void EventOutbox::AddSecret(std::string secret) {
    // Short values would blank out ordinary words and numbers.
    if (secret.size() < kShortestSecret) return;
    for (const std::string& known : Secrets())
        if (known == secret) return;
    Secrets().push_back(std::move(secret));
}

std::vector<std::string>& EventOutbox::Secrets() {
    // Built on first use, so registering a secret does not depend on the order in which statics
    // are initialised.
    static std::vector<std::string> secrets;
    return secrets;
}

// With "abcd1234" registered, "id=abcd1234" becomes "id=[redacted]". Matching is exact and
// case-sensitive.
std::string EventOutbox::Redacted(std::string text) {
    for (const std::string& secret : Secrets())
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), kRedacted);
    return text;
}

void EventOutbox::Append(OutboxRecord record) {
    if (record.time.empty()) record.time = WallClockStamp();
    // Masking comes before Write, so a subclass receives the name and parameters already masked.
    record.name = Redacted(std::move(record.name));
    record.parameters = Redacted(std::move(record.parameters));
    Write(record);
}

std::string EventOutbox::WallClockStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The part of the second that strftime cannot print: 1738332309250 ms leaves 250, giving
    // "2025-01-31T14:05:09.250Z".
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

std::unique_ptr<EventOutbox> EventOutbox::Open(const fs::path& dataDir) {
    if (dataDir.empty()) return MemoryWithWarning("no data directory (neither XDG_DATA_HOME nor HOME gives one)");
    if (std::string error = StoreFiles::PrepareDirectory(dataDir); !error.empty()) return MemoryWithWarning(error);
    fs::path file = dataDir / kFileName;
    SqliteOutbox::OpenResult opened = SqliteOutbox::Open(file);
    // The fault decides the file's fate: Unwritable leaves it in place, since its contents may be
    // good, and only Unusable lets Recover move it.
    switch (opened.fault) {
        case SqliteOutbox::OpenFault::None: return std::move(opened.outbox);
        case SqliteOutbox::OpenFault::Unwritable:
            return MemoryWithError("cannot open " + file.string() + ": " + opened.reason);
        case SqliteOutbox::OpenFault::Unusable: return Recover(file, opened.reason);
    }
    return MemoryWithError("cannot open " + file.string());
}

}  // namespace engine
