#pragma once
#include <filesystem>
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace engine {

// Opens the player's progress store in a data directory, and never fails to give one.
class StoreOpener {
public:
    static constexpr const char* kFileName = "progress.db";

    // Creates dataDir and opens dataDir/progress.db as a SqliteStore. A file whose contents are
    // damaged (not a database, malformed, bad schema) is moved aside, with its -wal/-shm, as
    // progress.db.corrupt-YYYYmmdd-HHMMSS (local time) and a fresh empty store starts; one error
    // line names the file, what is wrong and where it went. Any other trouble (a full disk, an
    // I/O error, a file, side file or directory this process may not write or read, a lock)
    // leaves the file as it is and gives a MemoryStore holding what could be read of it, with one
    // error line naming the cause. Nothing is overwritten.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir);
};

}  // namespace engine
