#pragma once
#include <cmath>
#include <string>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/math/Vec3.h"

namespace engine {

struct SlerpArc;

// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
// Left-handed frame, y up, z forward: a positive angle about an axis turns clockwise as seen from
// the axis's tip looking back at the origin, so Euler(0,90,0) turns forward into right, Euler(90,0,0) pitches forward
// down and Euler(0,0,90) rolls right into up. Angles are degrees everywhere.
// == is exact; ApproxEqual treats q and -q (the same rotation) as equal.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    // Rotation about z, then about x, then about y (Ry * Rx * Rz), as content stores rotations.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 degrees);
    // Angles (each in [0,360)) that Euler() turns back into this rotation. Near x = ±90 the
    // split between y and z is not unique; z is then reported as 0.
    Vec3 EulerAngles() const;

    static Quat AngleAxis(float degrees, Vec3 axis);     // axis need not be unit; zero axis gives identity
    void ToAngleAxis(float& degrees, Vec3& axis) const;  // degrees in [0,360]; identity gives 0 about x
    // Rotation whose forward (0,0,1) points along forward and whose up is as close to up as the
    // forward allows. Zero forward gives identity; up parallel to forward turns the shortest way.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat FromToRotation(Vec3 from, Vec3 to);  // shortest turn; zero input gives identity

    static Quat Inverse(Quat q) {  // q need not be unit
        const float n = Dot(q, q);
        if (n < 1e-20f) return Identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    Quat Inverse() const { return Inverse(*this); }
    Quat Normalized() const {  // a zero quaternion gives identity
        const float n = std::sqrt(Dot(*this, *this));
        if (n < 1e-10f) return Identity();
        const float s = 1.0f / n;
        return {x * s, y * s, z * s, w * s};
    }
    void Normalize() { *this = Normalized(); }
    std::string ToString() const;  // "(x, y, z, w)" with three decimals, for log lines

    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quat a, Quat b);          // degrees of the turn from a to b, in [0,180]
    static Quat Slerp(Quat a, Quat b, float t);  // t clamped; along the shorter arc
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    static SlerpArc ArcBetween(Quat a, Quat b);
    static Quat Lerp(Quat a, Quat b, float t);  // t clamped; normalized, along the shorter arc
    // Turns from toward to by at most maxDegrees, never past it.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    static bool ApproxEqual(Quat a, Quat b, float eps = 1e-4f);
};

// a * b is the rotation that applies b first, then a.
// Where the target has four-wide arithmetic the four parts are worked out side by side, each with
// the same products summed in the same order as below (a difference is the sum with the negated
// product, which IEEE arithmetic makes the same thing), so the bits are the same either way.
constexpr Quat operator*(Quat a, Quat b) {
#if defined(__SSE2__)
    if (!std::is_constant_evaluated()) {
        // One part of a times b's parts in the order `parts`, each negated where `signs` has -0.
        auto term = [](float part, __m128 parts, __m128 signs) {
            return _mm_mul_ps(_mm_set1_ps(part), _mm_xor_ps(parts, signs));
        };
        const __m128 r = _mm_loadu_ps(&b.x);
        const __m128 term1 = _mm_mul_ps(_mm_set1_ps(a.w), r);
        const __m128 term2 =
            term(a.x, _mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 1, 2, 3)), _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f));
        const __m128 term3 =
            term(a.y, _mm_shuffle_ps(r, r, _MM_SHUFFLE(1, 0, 3, 2)), _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f));
        const __m128 term4 =
            term(a.z, _mm_shuffle_ps(r, r, _MM_SHUFFLE(2, 3, 0, 1)), _mm_setr_ps(-0.0f, 0.0f, 0.0f, -0.0f));
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(term1, term2), term3), term4);
        Quat q;
        _mm_storeu_ps(&q.x, sum);
        return q;
    }
#endif
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v (q expected unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}
// What a slerp from a to b works out before it looks at t: a pair blended again and again (an
// animation's neighbouring keys) pays for it once. Along(t) is Quat::SlerpUnclamped(a, b, t).
struct SlerpArc {
    Quat from, to;  // both unit, `to` on the shorter side
    float angle = 0, sine = 0;
    bool straight = true;  // so nearly equal that a straight blend is exact enough
    Quat Along(float t) const;
};

constexpr Quat operator-(Quat q) { return {-q.x, -q.y, -q.z, -q.w}; }
// The four compares at once where the target has them (the same IEEE equality: -0 == 0, NaN
// equals nothing): the animation and the ragdoll ask this of every bone in every frame.
constexpr bool operator==(Quat a, Quat b) {
#if defined(__SSE2__)
    if (!std::is_constant_evaluated()) {
        const __m128 equal = _mm_cmpeq_ps(_mm_loadu_ps(&a.x), _mm_loadu_ps(&b.x));
        return _mm_movemask_ps(equal) == 0xF;
    }
#endif
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }

}  // namespace engine
