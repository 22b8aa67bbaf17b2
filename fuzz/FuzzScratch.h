#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A folder of the fuzz process's own under /tmp, made on first use, where an input is written
// as the file the code under test opens.
class FuzzScratch {
public:
    static const std::filesystem::path& Dir() {
        static const std::filesystem::path dir = [] {
            std::string pattern = "/tmp/ragrail-fuzz-XXXXXX";
            return std::filesystem::path(mkdtemp(pattern.data()) ? pattern : "/tmp");
        }();
        return dir;
    }

    static std::filesystem::path Write(const std::string& relative, const uint8_t* data, size_t size) {
        std::filesystem::path file = Dir() / relative;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }
};
