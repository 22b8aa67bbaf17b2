#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-bench-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

// One committed, synced transaction per iteration: what a single progress save costs.
void SqliteSetInt(benchmark::State& state) {
    std::filesystem::path dir = MakeTempDir();
    engine::SqliteStore::OpenResult opened = engine::SqliteStore::Open(dir / "progress.db");
    if (!opened.store) {
        state.SkipWithError(("cannot open the store: " + opened.reason).c_str());
        return;
    }
    int32_t value = 0;
    for (auto _ : state) opened.store->SetInt("Level", ++value);
    opened.store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(SqliteSetInt);

void MemorySetInt(benchmark::State& state) {
    engine::MemoryStore store;
    int32_t value = 0;
    for (auto _ : state) store.SetInt("Level", ++value);
    benchmark::DoNotOptimize(store.GetInt("Level"));
}
BENCHMARK(MemorySetInt);

}  // namespace
