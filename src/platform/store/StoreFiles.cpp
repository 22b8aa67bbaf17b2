#include "platform/store/StoreFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSideFiles[] = {"-wal", "-shm"};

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

}  // namespace

std::string StoreFiles::PrepareDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create data directory " + dir.string() + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return "data directory " + dir.string() + " is not a directory";
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return "data directory " + dir.string() + " is not writable: " + std::strerror(errno);
    return {};
}

// rename() replaces an existing target, so a free name is found first: two bad files in the
// same second must not land on one another.
fs::path StoreFiles::FreeAsideName(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + LocalStamp();
    fs::path aside = base;
    for (int n = 2; Taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// The side files go with the main file: a -wal left behind would be replayed into the fresh one.
std::string StoreFiles::MoveAside(const fs::path& file, const fs::path& aside) {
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

}  // namespace engine
