/*
 * Plays one long headless game on autoplay and reports how fast the process's resident memory
 * grows. The line callback takes a sample at each line that starts with "level ", and growth is
 * measured from the last warm-up sample to the final one. A run that fails or ends too early is
 * reported as an error, and so is growth at or over the limit. The game's data goes to a temporary
 * directory, which is removed before the result is judged.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/core/Log.h"

// Memory over a long headless run: resident memory sampled after every level. After the first
// kWarmLevels (caches, pools and the allocator's arenas settle), growth must stay under 1 MB per
// 1,000 levels. RAGRAIL_SOAK_LEVELS sets the number of levels (default 2000).
namespace {

constexpr int kWarmLevels = 50;
constexpr double kAllowedMbPer1000 = 1.0;

// The second field of statm is the resident size in pages: 25,600 pages of 4,096 bytes are 100 MB.
// If the file can't be opened, the result is 0.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Unset, non-numeric or too small values fall back to the default, since at least one level must
// follow the warm-up: 50 gives 2000, 51 gives 51.
int Levels() {
    const char* text = std::getenv("RAGRAIL_SOAK_LEVELS");
    const int levels = text ? std::atoi(text) : 0;
    return levels > kWarmLevels ? levels : 2000;
}

void BM_HeadlessLevelsResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        char pattern[] = "/tmp/ragrail-soak-XXXXXX";
        if (!mkdtemp(pattern)) return state.SkipWithError("no temporary data directory");
        const std::filesystem::path dir = pattern;
        std::vector<double> samples;
        HeadlessGame::Options options;
        options.autoplay = true;
        options.levels = Levels();
        options.dataDir = dir;
        engine::LogCapture quiet;
        const HeadlessGame::Result result = HeadlessGame::Play(options, [&](const std::string& line) {
            if (line.starts_with("level ")) samples.push_back(ResidentMb());
            // Captured log text is dropped at each line, so it can't pile up and count as growth.
            quiet.Clear();
        });
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        if (result.exitCode != 0 || static_cast<int>(samples.size()) <= kWarmLevels)
            return state.SkipWithError(("the run stopped early: " + result.stuck).c_str());
        // Index 49 is the sample of level 50. With 2000 levels the growth is spread over 1950, so
        // 1.95 MB comes out as 1.0 per 1000 and already fails.
        const double warm = samples[kWarmLevels - 1];
        const double end = samples.back();
        const double perThousand = (end - warm) / static_cast<double>(samples.size() - kWarmLevels) * 1000.0;
        state.counters["levels"] = static_cast<double>(samples.size());
        state.counters["rss_first_MB"] = samples.front();
        state.counters["rss_warm_MB"] = warm;
        state.counters["rss_end_MB"] = end;
        state.counters["growth_MB_per_1000"] = perThousand;
        std::printf(
            "soak: %zu levels, resident %.1f MB after level 1, %.1f MB after level %d, %.1f MB at the end: "
            "%.3f MB per 1000 levels after the first %d\n",
            samples.size(), samples.front(), warm, kWarmLevels, end, perThousand, kWarmLevels);
        if (perThousand >= kAllowedMbPer1000) state.SkipWithError("resident memory grows 1 MB or more per 1000 levels");
    }
}

}  // namespace

BENCHMARK(BM_HeadlessLevelsResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);
