/*
 * Runs the game frame by frame: Tick advances the clocks, then takes the world, the schedulers and
 * the systems through a fixed order of phases. Constructing an engine makes it current and resets
 * the shared clocks; destroying it makes the previous one current again, so nested engines must go
 * in reverse order of creation.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Time.h"

namespace engine {

Engine::Engine() : previous_(current_), world_(*this) {
    current_ = this;
    Time::s = Time::Clocks{};
    Application::targetFrameRate_ = -1;
}

Engine::~Engine() {
    // The world is emptied while this engine is still current, so code run by the destruction can
    // reach it through Current().
    world_.DestroyAllNow();
    current_ = previous_;
}

Engine& Engine::Current() {
    assert(current_ && "no engine is running");
    return *current_;
}

void Engine::Tick(float realSeconds) {
    auto& c = Time::s;
    realSeconds = std::max(0.f, realSeconds);
    ++c.frameCount;
    c.unscaledDeltaTime = realSeconds;
    c.unscaledTime += realSeconds;
    c.deltaTime = realSeconds * c.timeScale;
    c.time += c.deltaTime;

    world_.RunStarts();
    RunFixedSteps();
    ForEachSystem([](EngineSystem& s) { s.PollInput(); });
    world_.RunUpdate();
    routines_.ResumeDue();
    invokes_.RunDue();
    ForEachSystem([](EngineSystem& s) { s.Animate(); });
    world_.RunLateUpdate();
    ForEachSystem([](EngineSystem& s) { s.Draw(); });
    world_.ProcessDestroys();
    ForEachSystem([](EngineSystem& s) { s.EndOfFrame(); });
}

void Engine::RunFixedSteps() {
    auto& c = Time::s;
    // A long hitch catches up at most a third of a second, as players expect of a stalled game.
    const double maxCatchUp = 1.0 / 3.0;
    // With a step of 0.02, a frame of 2 s is cut to about 0.353, which gives 17 steps and leaves
    // about 0.013 for the next frame.
    c.fixedAccumulator = std::min(c.fixedAccumulator + c.deltaTime, maxCatchUp + c.fixedDeltaTime);
    const double step = c.fixedDeltaTime;
    // The small tolerance still runs a step when rounding leaves the sum a hair short of it.
    while (c.fixedAccumulator + 1e-9 >= step) {
        c.fixedAccumulator -= step;
        c.fixedTime += step;
        c.inFixedStep = true;
        world_.RunFixedUpdate();
        ForEachSystem([&](EngineSystem& s) { s.FixedStep(c.fixedDeltaTime); });
        c.inFixedStep = false;
    }
}

}  // namespace engine
