/*
 * Takes and compares file stamps for the template cache, and finds nodes in a flattened template
 * by path. A stamp records the outcome of one stat call, and freshness means that a new stat gives
 * the same result.
 */
#include "platform/content/TemplateData.h"

#include <sys/stat.h>

#include <algorithm>

namespace engine {

namespace {

// Whether the file is there to look at, with its time and size into `stamp`.
bool Look(const std::filesystem::path& path, FileStamp& stamp) {
    // stat follows symbolic links, so the stamp describes the file a link points to.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    stamp.size = static_cast<uintmax_t>(info.st_size);
    stamp.regular = S_ISREG(info.st_mode);
    return true;
}

}  // namespace

FileStamp FileStamp::Of(const std::filesystem::path& path) {
    FileStamp stamp;
    stamp.path = path;
    stamp.found = Look(path, stamp);
    return stamp;
}

// A stamp of a file that could not be looked at never counts as unchanged, even if the file is
// still absent.
bool FileStamp::Unchanged() const {
    FileStamp now;
    return found && Look(path, now) && now.seconds == seconds && now.nanoseconds == nanoseconds && now.size == size &&
           now.regular == regular;
}

// An empty list gives false, as no stamp then vouches for `file`.
bool FileStamp::FreshWith(const std::vector<FileStamp>& stamps, const std::filesystem::path& file) {
    bool holdsFile = false;
    for (const FileStamp& s : stamps) {
        if (!s.Unchanged()) return false;
        holdsFile = holdsFile || (s.regular && s.path.native() == file.native());
    }
    return holdsFile;
}

// Two stamps of one path in different states both stay. At most one can match the disk, so
// FreshWith then fails.
void FileStamp::Append(std::vector<FileStamp>& into, const std::vector<FileStamp>& from) {
    for (const FileStamp& stamp : from)
        if (std::find(into.begin(), into.end(), stamp) == into.end()) into.push_back(stamp);
}

int TemplateData::FindNode(int scope, std::string_view path) const {
    if (scope < 0 || static_cast<size_t>(scope) >= nodes.size()) return -1;
    if (path.starts_with("./")) path.remove_prefix(2);
    if (path.empty() || path == ".") return scope;
    int current = scope;
    // Takes one name per round: "Body/Arm" looks for "Body", leaves "Arm", then searches Body's
    // children. There is no going back: if the first "Body" has no "Arm", a second "Body" is not
    // tried.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        int next = -1;
        for (int child : nodes[static_cast<size_t>(current)].children)
            if (nodes[static_cast<size_t>(child)].name == part) {
                next = child;
                break;
            }
        if (next < 0) return -1;
        current = next;
    }
    return current;
}

size_t TemplateData::ComponentCount() const {
    size_t count = 0;
    for (const auto& n : nodes) count += n.components.size();
    return count;
}

// The type is part of the key, so assets of different types may share a name.
std::string TemplateData::AssetKey(std::type_index type, std::string_view name) {
    return std::string(type.name()) + ":" + std::string(name);
}

}  // namespace engine
