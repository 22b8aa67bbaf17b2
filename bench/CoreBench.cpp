#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

using namespace engine;

namespace {

struct Sink {
    int total = 0;
    void On(int v) { total += v; }
};

void BM_EventRaise(benchmark::State& state) {
    Event<int> event;
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (Sink& s : sinks) event.Subscribe(&s, &Sink::On);
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sinks.front().total);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

class Looper : public Behaviour {
public:
    Routine Loop() {
        for (;;) {
            ++count;
            co_await NextFrame{};
        }
    }
    int count = 0;
};

// One frame's routine pass with this many routines waiting a frame each.
void BM_RoutinesResumedPerFrame(benchmark::State& state) {
    Engine engine;
    auto* looper = engine.world().CreateGameObject("Looper")->AddComponent<Looper>();
    for (int i = 0; i < state.range(0); ++i) looper->StartRoutine(looper->Loop());
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    benchmark::DoNotOptimize(looper->count);
    state.counters["routines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RoutinesResumedPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame loop's own cost with many components that override Update.
class Ticker : public Behaviour {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_FrameWithComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.world().CreateGameObject("T")->AddComponent<Ticker>();
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
