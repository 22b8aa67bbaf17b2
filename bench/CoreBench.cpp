/*
 * Measures small costs that recur in a running game: raising an event, connecting to it, resuming
 * routines and updating components. The engine's Event runs beside two yardsticks, a bare vector
 * of function pointers and, where its header is found, EnTT's signal. Each case sets up its own
 * objects before the timed loop. Results read after a loop go through DoNotOptimize, so that the
 * compiler keeps the work that led to them.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#if __has_include(<entt/signal/sigh.hpp>)
#include <entt/signal/sigh.hpp>
#define RAGRAIL_BENCH_ENTT 1
#endif

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

using namespace engine;

namespace {

// A plain listener that is no world object. Summing the values gives each call an effect that can
// be read afterwards.
struct Sink {
    int total = 0;
    void On(int v) { total += v; }
};

void BM_EventRaise(benchmark::State& state) {
    Event<int> event;
    // Sized in full before subscribing, because the subscriptions are made with the elements'
    // addresses and growing the vector could move them.
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (Sink& s : sinks) event.Subscribe(&s, &Sink::On);
    // One iteration is one raise to all the sinks, so the time for Arg(100) covers 100 calls. The
    // arguments start at 1 because front() below needs an element.
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sinks.front().total);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

// A listener that is a world object, so the raise checks that it is still there.
class SinkBehaviour : public Behaviour {
public:
    void On(int v) { total += v; }
    int total = 0;
};

void BM_EventRaiseComponent(benchmark::State& state) {
    Engine engine;
    auto* sink = engine.world().CreateGameObject("Sink")->AddComponent<SinkBehaviour>();
    Event<int> event;
    event.Subscribe(sink, &SinkBehaviour::On);
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sink->total);
}
BENCHMARK(BM_EventRaiseComponent);

void BM_EventConnectDisconnect(benchmark::State& state) {
    Event<int> event;
    Sink sink;
    // Each pass takes away the listener it added, so the list is no longer at the end than at the
    // start.
    for (auto _ : state) {
        event.Subscribe(&sink, &Sink::On);
        event.Unsubscribe(&sink, &Sink::On);
    }
    benchmark::DoNotOptimize(event.HasListeners());
}
BENCHMARK(BM_EventConnectDisconnect);

// The floor for a slot: a vector of (instance, function) pairs called by index, with none of
// the slot's guarantees.
class BareSlot {
public:
    // Member is a template argument, so each member function gets its own Thunk of the one plain
    // type void(void*, int), and the vector can hold listeners of different classes.
    template <auto Member, class T>
    void Connect(T* instance) {
        calls_.push_back({instance, &Thunk<Member, T>});
    }
    template <auto Member, class T>
    void Disconnect(T* instance) {
        // Erases every matching pair, so a listener connected twice is gone after one call; one
        // that was not connected changes nothing.
        std::erase_if(calls_, [&](const Call& c) { return c.self == instance && c.fn == &Thunk<Member, T>; });
    }
    void Publish(int v) const {
        // Runs from last to first. The test comes before the decrement: three calls run as 2, 1,
        // 0, and an empty vector runs none, although size_t has no negative values.
        for (size_t i = calls_.size(); i-- > 0;) calls_[i].fn(calls_[i].self, v);
    }

private:
    template <auto Member, class T>
    static void Thunk(void* self, int v) {
        (static_cast<T*>(self)->*Member)(v);
    }
    // Keeps a bare pointer, so the listener has to live until it is disconnected or the last
    // Publish is done.
    struct Call {
        void* self;
        void (*fn)(void*, int);
    };
    std::vector<Call> calls_;
};

void BM_BareSlotRaise(benchmark::State& state) {
    BareSlot slot;
    Sink sink;
    slot.Connect<&Sink::On>(&sink);
    for (auto _ : state) slot.Publish(1);
    benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(BM_BareSlotRaise);

void BM_BareSlotConnectDisconnect(benchmark::State& state) {
    BareSlot slot;
    Sink sink;
    for (auto _ : state) {
        slot.Connect<&Sink::On>(&sink);
        slot.Disconnect<&Sink::On>(&sink);
    }
}
BENCHMARK(BM_BareSlotConnectDisconnect);

#ifdef RAGRAIL_BENCH_ENTT
void BM_EnttSighRaise(benchmark::State& state) {
    entt::sigh<void(int)> signal;
    // The sink only connects and disconnects listeners; publishing goes through the signal it
    // refers to.
    entt::sink sink{signal};
    Sink target;
    sink.connect<&Sink::On>(target);
    for (auto _ : state) signal.publish(1);
    benchmark::DoNotOptimize(target.total);
}
BENCHMARK(BM_EnttSighRaise);

void BM_EnttSighConnectDisconnect(benchmark::State& state) {
    entt::sigh<void(int)> signal;
    entt::sink sink{signal};
    Sink target;
    for (auto _ : state) {
        sink.connect<&Sink::On>(target);
        sink.disconnect<&Sink::On>(target);
    }
    benchmark::DoNotOptimize(signal.size());
}
BENCHMARK(BM_EnttSighConnectDisconnect);
#endif

class Looper : public Behaviour {
public:
    // Does not end by itself: it counts once per resume and waits again, so the number of waiting
    // routines stays the same from frame to frame.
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
    // The time is for a whole Tick, not one routine: 500 microseconds with 10000 routines would be
    // 50 nanoseconds each.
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
    // Every component gets an object of its own, so the argument raises the number of objects as
    // well as of Update calls.
    for (int i = 0; i < state.range(0); ++i) engine.world().CreateGameObject("T")->AddComponent<Ticker>();
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
