#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdk/GameAnalyticsSimulator.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/MemoryOutbox.h"

// Remote values arriving at the GameAnalytics simulator: the time per value must stay flat as
// their number grows (compare the per-item times of the sizes).
static void BM_RemoteConfigArrival(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::map<std::string, std::string, std::less<>> values;
    for (int n = 0; n < count; ++n) values["remoteKey" + std::to_string(n)] = std::to_string(n);
    engine::LogCapture quiet;
    engine::MainThreadDispatcher dispatcher([] { return 0.0; });
    engine::GameAnalyticsSimulatorOptions options;
    options.remoteConfigFile = "/nonexistent/remote_config.json";
    options.neverReady = true;
    engine::GameAnalyticsSimulator simulator(dispatcher, std::make_shared<engine::MemoryOutbox>(), options);
    for (auto _ : state) {
        simulator.PushRemoteConfigs(values);
        dispatcher.Pump();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RemoteConfigArrival)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);
