#include "platform/core/FileBytes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// What read() gives, retried when a signal cut it short; 0 at the end, negative on an error.
ssize_t ReadSome(int fd, void* into, size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// The size is a first guess, read straight into the buffer: a file that grows meanwhile is read
// on to its end in small pieces, so a file of the size it claims costs no spare zeroed block.
template <typename Buffer>
bool ReadInto(const std::filesystem::path& path, Buffer& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    out.resize(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
    size_t used = 0;
    bool more = true;
    while (used < out.size()) {
        const ssize_t got = ReadSome(fd, out.data() + used, out.size() - used);
        if (got <= 0) {
            more = false;
            break;
        }
        used += static_cast<size_t>(got);
    }
    out.resize(used);
    char piece[4096];
    while (more) {
        const ssize_t got = ReadSome(fd, piece, sizeof piece);
        if (got <= 0) break;
        out.insert(out.end(), piece, piece + got);
    }
    ::close(fd);
    return true;
}

}  // namespace

bool FileBytes::Read(const std::filesystem::path& path, std::string& out) { return ReadInto(path, out); }

bool FileBytes::Read(const std::filesystem::path& path, std::vector<uint8_t>& out) { return ReadInto(path, out); }

}  // namespace engine
