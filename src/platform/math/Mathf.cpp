/*
 * Stateless scalar math for blending, stepping, wrapping and angles in degrees. The wrapping
 * functions build on one another: Repeat folds a value into a range, NormalizeAngle shifts that to
 * a signed angle, and DeltaAngle hands the signed turn to MoveTowardsAngle and LerpAngle.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. A reversed range works too: a = 10, b = 0, value = 4 gives -6 / -10
    // = 0.6.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to exactly length in float; the wrapped value must stay below it.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

float PingPong(float t, float length) {
    float r = Repeat(t, length * 2.0f);
    // With length 3, t = 4 wraps to r = 4 and gives 3 - 1 = 2, already on the way back.
    return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) { return NormalizeAngle(target - current); }

float NormalizeAngle(float degrees) {
    float r = Repeat(degrees, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: 350 toward 10 has delta 20, so a step of 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The relative term takes over once the larger magnitude exceeds 1; near 1000 the tolerance is
    // about 0.001.
    return std::fabs(b - a) <= std::max(1e-6f * scale, Epsilon);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic has zero slope at both ends; t = 0.25 becomes 0.0625 * 2.5 = 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

}  // namespace engine::Mathf
