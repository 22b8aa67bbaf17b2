#pragma once
#include <cstdint>
#include "platform/core/Application.h"

namespace engine {

struct TimeClocks {
    // Totals in double so long runs keep their resolution.
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// The clocks of the running engine. Game time is real time scaled by timeScale; inside
// FixedUpdate, deltaTime reads the fixed step as game code expects.
class Time {
public:
    static float time() { return static_cast<float>(s.time); }  // game seconds since start
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }  // real seconds since start
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s.unscaledTime); }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) {
        if (step > 0) s.fixedDeltaTime = step;
    }
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static uint64_t frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedStep; }

private:
    friend class Engine;
    using Clocks = TimeClocks;
    static inline Clocks s;
};

}  // namespace engine
