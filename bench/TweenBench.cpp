#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Endless yoyo float tweens, so none finishes while the benchmark runs.
std::vector<float> StartFloatTweens(Engine& engine, int count) {
    std::vector<float> values(static_cast<size_t>(count));
    for (float& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    engine.Tick(kFrame);  // sets the frame's clocks and starts every tween
    return values;
}

// One Animate pass over 10,000 playing float tweens: what the tween phase costs a frame.
void BM_AnimateFloatTweens(benchmark::State& state) {
    Engine engine;
    std::vector<float> values = StartFloatTweens(engine, kTweens);
    TweenManager& manager = engine.GetSystem<TweenManager>();
    for (auto _ : state) {
        manager.Animate();
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AnimateFloatTweens)->Unit(benchmark::kMicrosecond);

// The same tweens through whole engine frames (an otherwise empty world).
void BM_FrameWithFloatTweens(benchmark::State& state) {
    Engine engine;
    std::vector<float> values = StartFloatTweens(engine, kTweens);
    for (auto _ : state) {
        engine.Tick(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWithFloatTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
