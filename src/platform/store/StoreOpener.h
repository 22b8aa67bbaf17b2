#pragma once
#include <filesystem>
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace engine {

// Opens the player's progress store in a data directory, and never fails to give one.
class StoreOpener {
public:
    static constexpr const char* kFileName = "progress.db";

    // Creates dataDir and opens dataDir/progress.db as a SqliteStore. A file that is not a
    // sound store (garbage, bad schema, damage) is moved aside, with its -wal/-shm, as
    // progress.db.corrupt-YYYYmmdd-HHMMSS (local time) and a fresh empty store starts; one error
    // line names the file, what is wrong and where it went. A directory (or file) that cannot be
    // created or written gives a MemoryStore and one error line naming it. Nothing is overwritten.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir);
};

}  // namespace engine
