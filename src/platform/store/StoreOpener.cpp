#include "platform/store/StoreOpener.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemoryOnly = "; progress is kept in memory only this session";
constexpr const char* kSideFiles[] = {"-wal", "-shm"};

std::unique_ptr<KeyValueStore> MemoryWithError(const std::string& message) {
    Log::Error("store: " + message + kMemoryOnly);
    return std::make_unique<MemoryStore>();
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Taken(const fs::path& aside) {
    std::error_code ec;
    if (fs::exists(aside, ec) || ec) return true;
    for (const char* side : kSideFiles)
        if (fs::exists(aside.string() + side, ec) || ec) return true;
    return false;
}

// rename() replaces an existing target, so a free name is found first: two bad files in the
// same second must not land on one another.
fs::path FreeAsideName(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + LocalStamp();
    fs::path aside = base;
    for (int n = 2; Taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// The side files go with the main file: a -wal left behind would be replayed into the fresh one.
std::string MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return ec.message();
    for (const char* side : kSideFiles) {
        fs::path from = file.string() + side;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside.string() + side, ec);
        if (ec) return std::string("moved the file but not its ") + side + ": " + ec.message();
    }
    return {};
}

std::unique_ptr<KeyValueStore> Recover(const fs::path& file, const std::string& reason) {
    std::string what = file.string() + " is not a usable progress store (" + reason + ")";
    fs::path aside = FreeAsideName(file);
    if (std::string error = MoveAside(file, aside); !error.empty())
        return MemoryWithError(what + "; could not move it aside to " + aside.string() + ": " + error);
    SqliteStore::OpenResult fresh = SqliteStore::Open(file);
    if (!fresh.store)
        return MemoryWithError(what + "; moved it to " + aside.string() +
                               "; a fresh store could not be opened: " + fresh.reason);
    Log::Error("store: " + what + "; moved it to " + aside.string() + " and started an empty store");
    return std::move(fresh.store);
}

// Empty when the directory is there (or was made) and this process may create files in it.
std::string PrepareDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create data directory " + dir.string() + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return "data directory " + dir.string() + " is not a directory";
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return "data directory " + dir.string() + " is not writable: " + std::strerror(errno);
    return {};
}

}  // namespace

std::unique_ptr<KeyValueStore> StoreOpener::Open(const fs::path& dataDir) {
    if (dataDir.empty())
        return MemoryWithError("no data directory (neither XDG_DATA_HOME nor HOME gives one)");
    if (std::string error = PrepareDirectory(dataDir); !error.empty()) return MemoryWithError(error);
    fs::path file = dataDir / kFileName;
    SqliteStore::OpenResult opened = SqliteStore::Open(file);
    switch (opened.fault) {
        case SqliteStore::OpenFault::None: return std::move(opened.store);
        case SqliteStore::OpenFault::Unwritable:
            return MemoryWithError("cannot open " + file.string() + ": " + opened.reason);
        case SqliteStore::OpenFault::Unusable: return Recover(file, opened.reason);
    }
    return MemoryWithError("cannot open " + file.string());
}

}  // namespace engine
