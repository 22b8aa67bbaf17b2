#pragma once
#include <cmath>
#include <cstdlib>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {

// Where a value tween goes: captured when it starts playing.
template <class T>
struct TweenValues {
    T start{}, end{}, change{};
};

// How a value type is offset, interpolated and measured. `loop` counts the loops already added
// by an incremental tween (0 otherwise); `e` is the eased progress, which may overshoot [0,1].
template <class T>
struct LerpPlugin {
    static T Offset(const T& base, const T& by) { return base + by; }
    static void Prepare(TweenValues<T>& v, bool /*relative*/) { v.change = v.end - v.start; }
    static T At(const TweenValues<T>& v, int loop, float e) {
        return v.start + v.change * (static_cast<float>(loop) + e);
    }
    static double Distance(const TweenValues<T>& v) { return Length(v.change); }

private:
    static double Length(float f) { return std::fabs(f); }
    static double Length(const Vec2& d) { return d.Magnitude(); }
    static double Length(const Vec3& d) { return d.Magnitude(); }
    static double Length(const Color& d) { return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a); }
};

// Whole steps: the eased value is rounded to the nearest integer.
struct IntPlugin {
    static int Offset(int base, int by) { return base + by; }
    static void Prepare(TweenValues<int>& v, bool) { v.change = v.end - v.start; }
    static int At(const TweenValues<int>& v, int loop, float e) {
        return v.start + static_cast<int>(std::lround(static_cast<double>(v.change) *
                                                      (static_cast<double>(loop) + static_cast<double>(e))));
    }
    static double Distance(const TweenValues<int>& v) { return std::abs(v.change); }
};

// Rotations along the shorter arc; relative means "turned further by".
struct QuatPlugin {
    static Quat Offset(const Quat& base, const Quat& by) { return base * by; }
    static void Prepare(TweenValues<Quat>& v, bool) { v.change = Quat::Inverse(v.start) * v.end; }
    static Quat At(const TweenValues<Quat>& v, int loop, float e) {
        Quat from = v.start;
        for (int i = 0; i < loop; ++i) from = from * v.change;
        return Quat::SlerpUnclamped(from, from * v.change, e);
    }
    static double Distance(const TweenValues<Quat>& v) { return Quat::Angle(v.start, v.end); }
};

// Euler angles in degrees, each axis the short way round unless the change was given outright.
struct EulerPlugin : LerpPlugin<Vec3> {
    static void Prepare(TweenValues<Vec3>& v, bool relative) {
        if (relative) {
            v.change = v.end - v.start;
            return;
        }
        for (int i = 0; i < 3; ++i) v.change[i] = Mathf::DeltaAngle(v.start[i], v.end[i]);
    }
};

}  // namespace engine
