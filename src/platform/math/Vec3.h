#pragma once
#include <cassert>
#include <cmath>
#include <string>

namespace engine {

// A 3D vector in the world's frame: y up, z forward, x right, left-handed, metres.
// == is exact (it is what a store or a content round trip needs); use ApproxEqual for results
// of arithmetic.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // 0 x, 1 y, 2 z; any other index is a programming error.
    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    inline Vec3 Normalized() const;  // unit length; a vector shorter than 1e-5 gives zero
    void Normalize() { *this = Normalized(); }
    std::string ToString() const;  // "(x, y, z)" with two decimals, for log lines

    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Usual formula; in this left-handed frame Cross(right, up) = forward.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b);
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0,1]
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
    // Moves at most maxDelta metres toward target and never past it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
    static Vec3 Project(Vec3 v, Vec3 onNormal);  // zero when onNormal is (nearly) zero
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    static float Angle(Vec3 from, Vec3 to);  // unsigned degrees in [0,180]; 0 if either is zero
    // Degrees from → to around axis, in [-180,180]: positive when the turn has the sense of a
    // positive AngleAxis rotation about axis (so up: forward → right is +90).
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    static Vec3 Min(Vec3 a, Vec3 b);  // componentwise
    static Vec3 Max(Vec3 a, Vec3 b);
    static Vec3 Reflect(Vec3 direction, Vec3 normal);  // normal is expected unit length
    // Componentwise |a - b| <= eps on every axis.
    static bool ApproxEqual(Vec3 a, Vec3 b, float eps = 1e-4f);

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

inline Vec3 Vec3::Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : zero();
}

}  // namespace engine
