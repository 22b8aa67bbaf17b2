/*
 * Draws all numbers from one shared 128-bit state, so each draw moves the sequence on for every
 * caller, and GetState with SetState can replay it from a chosen point.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {

Random::State state{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u}};

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void Random::InitState(uint32_t seed) {
    for (auto& word : state.s) word = SplitMix(seed);
}

uint32_t Random::NextUInt() {
    uint32_t* s = state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 bits give every float step in [0, 1] and reach 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    // An empty range returns without a draw, so the sequence does not move.
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int: from -2000000000 to 2000000000 the
    // span is 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

Random::State Random::GetState() { return state; }
void Random::SetState(const State& s) { state = s; }

}  // namespace engine
