/*
 * Length, normalising, distance, clamped blending and log text for 2D vectors.
 */
#include "platform/math/Vec2.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace engine {

float Vec2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vec2 Vec2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : zero();
}

std::string Vec2::ToString() const {
    char buf[64];
    // snprintf stops at the buffer's end, so huge values give a shortened but terminated string.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", x, y);
    return buf;
}

float Vec2::Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

}  // namespace engine
