#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A whole file in one read of its known size (content and sounds are read often at start-up,
// and a stream iterator copies them a character at a time). A read that fails part-way keeps
// what was read, as a stream does; only a file that cannot be opened is refused.
class FileBytes {
public:
    static bool Read(const std::filesystem::path& path, std::string& out);
    static bool Read(const std::filesystem::path& path, std::vector<uint8_t>& out);
};

}  // namespace engine
