/*
 * Turns a data directory into a store that can be played on, whatever state the disk is in. Open
 * prepares the directory, opens the SQLite file and lets the reported fault pick the way on: a
 * good store is handed over, an unwritable one goes to ReadOnly, an unusable one to Recover. Each
 * way but the good one writes one error line here and may end in a MemoryStore.
 */
#include "platform/store/StoreOpener.h"

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemoryOnly = "; progress is kept in memory only this session";

std::unique_ptr<KeyValueStore> MemoryWithError(const std::string& message) {
    Log::Error("store: " + message + kMemoryOnly);
    return std::make_unique<MemoryStore>();
}

// The bad file has to leave its path before Open can make a new one there. A half-done move counts
// as failed too: with an old -wal still in place, a new database must not be opened beside it.
std::unique_ptr<KeyValueStore> Recover(const fs::path& file, const std::string& reason) {
    std::string what = file.string() + " is not a usable progress store (" + reason + ")";
    fs::path aside = StoreFiles::FreeAsideName(file);
    if (std::string error = StoreFiles::MoveAside(file, aside); !error.empty())
        return MemoryWithError(what + "; could not move it aside to " + aside.string() + ": " + error);
    SqliteStore::OpenResult fresh = SqliteStore::Open(file);
    if (!fresh.store)
        return MemoryWithError(what + "; moved it to " + aside.string() +
                               "; a fresh store could not be opened: " + fresh.reason);
    Log::Error("store: " + what + "; moved it to " + aside.string() + " and started an empty store");
    // The move is spelled out because store is a member of fresh, not a local that a return would
    // move by itself.
    return std::move(fresh.store);
}

// Whatever can be read of the file is played on; nothing is saved, and the file stays as it is.
std::unique_ptr<KeyValueStore> ReadOnly(const fs::path& file, const std::string& why) {
    auto memory = std::make_unique<MemoryStore>();
    std::error_code ec;
    // With ec given, a failed lookup reads as false instead of throwing, so a file that cannot be
    // looked up is handled like an absent one.
    if (!fs::exists(file, ec)) {
        Log::Error("store: " + why + kMemoryOnly);
        return memory;
    }
    std::string error = SqliteStore::ReadInto(file, *memory);
    if (error.empty())
        Log::Error("store: " + why + "; playing on from the progress read from " + file.string() +
                   ", nothing is saved this session");
    else
        Log::Error("store: " + why + "; " + error + "; starting from defaults, nothing is saved this session; " +
                   file.string() + " is left as it is");
    return memory;
}

}  // namespace

std::unique_ptr<KeyValueStore> StoreOpener::Open(const fs::path& dataDir) {
    // Checked first, since an empty path joined with the file name would point into the working
    // directory.
    if (dataDir.empty()) return MemoryWithError("no data directory (neither XDG_DATA_HOME nor HOME gives one)");
    fs::path file = dataDir / kFileName;
    // A directory that refuses writes may still hold readable progress, hence ReadOnly and not an
    // empty store.
    if (std::string error = StoreFiles::PrepareDirectory(dataDir); !error.empty()) return ReadOnly(file, error);
    SqliteStore::OpenResult opened = SqliteStore::Open(file);
    switch (opened.fault) {
        case SqliteStore::OpenFault::None: return std::move(opened.store);
        case SqliteStore::OpenFault::Unwritable:
            return ReadOnly(file, "cannot save to " + file.string() + ": " + opened.reason);
        case SqliteStore::OpenFault::Unusable: return Recover(file, opened.reason);
    }
    return MemoryWithError("cannot open " + file.string());
}

}  // namespace engine
