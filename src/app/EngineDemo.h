#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

// The headless engine demo: a small scene built in code that exercises routines, delayed calls,
// tweens, events and the store, printing what happened on stdout.
class EngineDemo {
public:
    struct Options {
        float seconds = 4.0f;
        uint32_t seed = 1;
        std::optional<std::filesystem::path> dataDir;
    };
    static int Run(const Options& options);
};
