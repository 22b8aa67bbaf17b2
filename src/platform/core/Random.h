#pragma once
#include <cstdint>

namespace engine {

// The one source of randomness: seeded, so a test or an autoplay run repeats exactly.
// The generator is our own (xoshiro128**), so sequences do not depend on the standard library.
class Random {
public:
    static void InitState(uint32_t seed);
    static float value();                      // [0, 1], both ends included
    static float Range(float min, float max);  // [min, max], both ends included
    static int Range(int min, int max);        // [min, max), max excluded; min when max <= min
    static uint32_t NextUInt();

    struct State {
        uint32_t s[4];
    };
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace engine
