/*
 * Steps a small scene through a fixed number of frames and prints what its objects do. The run is
 * first counted in the store, then the scene is built and ticked. The bell and its listeners know
 * each other only through a shared event, while the director's routine stops the game clock for a
 * while and then silences one listener. Two tweens run alongside and report when they finish.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/StoreOpener.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Showing both clocks makes the pause visible: afterwards the real time is ahead by about half a
// second.
void Say(const std::string& line) {
    std::printf("[game %5.2f s | real %5.2f s] %s\n", Time::time(), Time::unscaledTime(), line.c_str());
}

std::string Fmt(const Vec3& v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}

// Lives for the whole program, longer than the engine in Run, which therefore clears it before
// returning.
Event<int> bellRang;

// Rings a bell every second of game time; listeners hear the count.
class Bell : public Behaviour {
public:
    void Start() override { InvokeRepeating(&Bell::Ring, 1.0f, 1.0f); }
    // Counts before raising, so the first ring heard is 1.
    void Ring() { bellRang.Raise(++rings); }
    int rings = 0;
};

class Listener : public Behaviour {
public:
    // Tied to being enabled, so switching the object off is enough to stop it hearing rings.
    void OnEnable() override { bellRang.Subscribe(this, &Listener::Hear); }
    void OnDisable() override { bellRang.Unsubscribe(this, &Listener::Hear); }
    void Hear(int ring) { Say(gameObject().name + " hears ring " + std::to_string(ring)); }
};

// A routine that waits in game time, then in real time while the game is paused.
class Director : public Behaviour {
public:
    Routine Story() {
        Say("director: waiting 1.5 game seconds");
        co_await Seconds{1.5f};
        Say("director: pausing the game clock (time scale 0) for 0.5 real seconds");
        Time::SetTimeScale(0);
        const float before = Time::time();
        // A wait in game seconds would never end here, because that clock stands still at scale 0.
        co_await RealSeconds{0.5f};
        Say("director: game time moved " + std::to_string(Time::time() - before) + " s while paused");
        Time::SetTimeScale(1);
        GameObject* second = world().Find("Listener B");
        if (second) {
            // This comes about 1.5 game seconds in, between the first ring and the second, so
            // Listener B hears only ring 1.
            second->SetActive(false);
            Say("director: Listener B switched off");
        }
    }
    void Start() override { StartRoutine(Story()); }
};

void BuildScene(World& world) {
    world.CreateGameObject("Bell")->AddComponent<Bell>();
    world.CreateGameObject("Listener A")->AddComponent<Listener>();
    world.CreateGameObject("Listener B")->AddComponent<Listener>();
    world.CreateGameObject("Director")->AddComponent<Director>();

    GameObject* mover = world.CreateGameObject("Mover");
    // The callback keeps a plain pointer, so the object must still exist when the tween completes.
    Tweens::Move(mover->transform(), {5, 0, 0}, 2.0f).SetEase(Ease::InOutSine).OnComplete([mover] {
        Say("mover: arrived at " + Fmt(mover->transform().position()));
    });
    GameObject* spinner = world.CreateGameObject("Spinner");
    // Two yoyo loops of 1 s each: out to 180 degrees, then back to the start after 2 s.
    Tweens::Rotate(spinner->transform(), {0, 180, 0}, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([spinner] {
        Say("spinner: back at yaw " + std::to_string(std::lround(spinner->transform().eulerAngles().y)));
    });
}

void CountRun(const std::optional<std::filesystem::path>& dataDir) {
    const auto dir = DataDirectory::Resolve(dataDir);
    PlayerStore::Set(StoreOpener::Open(dir));
    // A store without the key counts as 0 runs, so the first run is number 1.
    const int runs = PlayerStore::Get().GetInt("demoRuns", 0) + 1;
    PlayerStore::Get().SetInt("demoRuns", runs);
    std::printf("store: %s, demo run number %d\n", dir.string().c_str(), runs);
}

}  // namespace

struct Options {
    float seconds = 4.0f;
    uint32_t seed = 1;
    std::optional<std::filesystem::path> dataDir;
};

int Run(const Options& options) {
    CountRun(options.dataDir);
    Random::InitState(options.seed);
    Engine engine;
    BuildScene(engine.world());
    const float frame = 1.0f / 60.0f;
    // Rounds up so that a part of a frame still gets a tick: 4 s gives 240 frames, and 0.11 s
    // gives 7.
    const int frames = static_cast<int>(std::ceil(options.seconds / frame));
    for (int i = 0; i < frames; ++i) engine.Tick(frame);
    std::printf("demo: %d frames, %.2f game seconds, %.2f real seconds, random pick %d\n", frames, Time::time(),
                Time::unscaledTime(), Random::Range(1, 7));
    // The listeners go away with the engine on return, so their subscriptions are dropped first.
    bellRang.Clear();
    return 0;
}

// engine_demo [SECONDS [DATA_DIR]]: a small scene built in code that exercises routines, delayed
// calls, tweens, events and the store, printing what happened.
int main(int argc, char** argv) {
    Options options;
    if (argc > 1) options.seconds = std::strtof(argv[1], nullptr);
    if (argc > 2) options.dataDir = argv[2];
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. Text
    // that is not a number parses as 0 and is also refused.
    if (!(options.seconds > 0 && options.seconds <= 3600)) {
        std::fprintf(stderr, "usage: engine_demo [SECONDS (0 to 3600)] [DATA_DIR]\n");
        return 2;
    }
    return Run(options);
}
