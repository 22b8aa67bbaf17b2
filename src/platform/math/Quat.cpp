/*
 * Builds, converts, compares and blends rotations held as quaternions, taking and returning
 * degrees while the trigonometry runs in radians. A direction or axis without length yields
 * identity instead of a division by zero. Spherical blending has one path: ArcBetween does the
 * work that does not depend on t, Along applies t, and Slerp, SlerpUnclamped and RotateTowards sit
 * on top of that pair. Lerp is a separate, cheaper blend.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

Quat Scaled(Quat q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quat Added(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Rotation whose matrix has columns r, u, f (all unit, mutually orthogonal).
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Each branch makes s four times the component it divides out, choosing a large one so s stays
    // well away from zero. A half turn about y has trace -1 and u.y = 1, so s = 4 and y = 1.
    float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

// atan2 yields -180 to 180, so -90 comes out as 270.
float WrapDegrees(float radians) { return Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f); }

}  // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) * AngleAxis(zDeg, Vec3::forward());
}

Quat Quat::Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Entries of the rotation matrix Ry*Rx*Rz: row 1 is (cos x sin z, cos x cos z, -sin x),
    // column 2 is (sin y cos x, -sin x, cos y cos x). atan2 keeps x exact near ±90, where asin
    // would lose half the digits.
    float m12 = 2.0f * (q.y * q.z - q.x * q.w);
    float m10 = 2.0f * (q.x * q.y + q.z * q.w);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // cosX is never negative, so pitch lands within ±90 and a steeper one returns as an equivalent
    // triple: Euler(120, 0, 0) reads back as (60, 180, 180).
    float ex = std::atan2(-m12, cosX);
    if (cosX < 1e-3f) {
        // Pitch at ±90: y and z turn about the same axis, so all of it goes to y.
        float m20 = 2.0f * (q.x * q.z - q.y * q.w);
        // With z taken as 0, column 0 is (cos y, 0, -sin y), which gives y when the usual entries
        // have vanished.
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        return {WrapDegrees(ex), WrapDegrees(std::atan2(-m20, m00)), 0.0f};
    }
    float m02 = 2.0f * (q.x * q.z + q.y * q.w);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return {WrapDegrees(ex), WrapDegrees(std::atan2(m02, m22)), WrapDegrees(std::atan2(m10, m11))};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    if (n == Vec3::zero()) return Identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = Normalized();
    // Rounding can leave w just outside ±1, where acos gives NaN.
    float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // s is the sine of the half angle; it vanishes at both 0 and 360 degrees, where the axis is
    // undefined.
    if (s < 1e-6f) {
        degrees = 0.0f;
        axis = Vec3::right();
        return;
    }
    axis = Vec3{q.x / s, q.y / s, q.z / s};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3::zero()) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // An up that is parallel to f, or zero, leaves no right vector.
    if (r == Vec3::zero()) return FromToRotation(Vec3::forward(), f);
    return FromBasis(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a == Vec3::zero() || b == Vec3::zero()) return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite vectors: any perpendicular axis gives a shortest (half) turn.
        Vec3 axis = Vec3::Cross(Vec3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product and 1 + d share the factor 2cos(half angle), so normalizing gives the
    // half-angle quaternion without trigonometry. Forward to right gives (0, 1, 0, 1), a 90-degree
    // turn about y. Opposite vectors would make all four parts zero, hence the branch above.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

std::string Quat::ToString() const {
    char buf[112];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", x, y, z, w);
    return buf;
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value makes q and -q count as one rotation; the cap keeps rounding out of acos.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) { return ArcBetween(a, b).Along(t); }

SlerpArc Quat::ArcBetween(Quat a, Quat b) {
    SlerpArc arc{a.Normalized(), b.Normalized()};
    float d = Dot(arc.from, arc.to);
    if (d < 0.0f) {
        arc.to = -arc.to;
        d = -d;
    }
    // Nearly equal rotations: the sine ratio loses precision, and a straight blend is exact enough.
    arc.straight = d > 0.9995f;
    // Past this point sine is at least about 0.03, so Along can divide by it.
    if (arc.straight) return arc;
    arc.angle = std::acos(d);
    arc.sine = std::sin(arc.angle);
    return arc;
}

Quat SlerpArc::Along(float t) const {
    if (straight) return Added(Scaled(from, 1.0f - t), Scaled(to, t)).Normalized();
    return Added(Scaled(from, std::sin((1.0f - t) * angle) / sine), Scaled(to, std::sin(t * angle) / sine))
        .Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    // Inputs are not normalized first, so unequal lengths skew the blend.
    if (Dot(a, b) < 0.0f) b = -b;
    return Added(Scaled(a, 1.0f - t), Scaled(b, t)).Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // Handling a zero angle here also keeps the division below from being 0 / 0.
    if (angle == 0.0f || maxDegrees >= angle) return to.Normalized();
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

bool Quat::ApproxEqual(Quat a, Quat b, float eps) {
    auto close = [eps](Quat p, Quat q) {
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps && std::fabs(p.z - q.z) <= eps &&
               std::fabs(p.w - q.w) <= eps;
    };
    return close(a, b) || close(a, -b);
}

}  // namespace engine
