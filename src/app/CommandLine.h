#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The options of the ragrail executable. Parse never exits: it reports what was wrong and the
// caller prints the usage.
struct CommandLine {
    std::optional<std::filesystem::path> dataDir;
    float seconds = 4.0f;
    uint32_t seed = 1;
    bool help = false;

    std::string error;  // empty when the options were good

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
