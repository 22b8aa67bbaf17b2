/*
 * Picks the data folder by trying the override, then XDG_DATA_HOME, then the home folder, and
 * stops at the first that answers.
 */
#include "platform/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

constexpr const char* kAppFolder = "ragrail";

// The XDG rules ignore relative values, so a stray "HOME=." cannot scatter files.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> AccountHome() {
    // A relative HOME such as "." counts as absent here, so the lookup goes on to the account
    // database.
    if (auto home = AbsoluteFromEnv("HOME")) return home;
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') return std::nullopt;
    // getpwuid returns storage that a later call may overwrite, so the folder is copied into a
    // path at once.
    return std::filesystem::path(entry->pw_dir);
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(std::optional<std::filesystem::path> overrideDir) {
    if (overrideDir) return *overrideDir;
    if (auto dataHome = AbsoluteFromEnv("XDG_DATA_HOME")) return *dataHome / kAppFolder;
    if (auto home = AccountHome()) return *home / ".local" / "share" / kAppFolder;
    return {};
}

}  // namespace engine
