/*
 * Vector operations as pure functions that leave their inputs unchanged. MoveTowards and
 * ClampMagnitude compare squared lengths and take a root only when they must rescale. Project and
 * Angle return zero for near-zero vectors instead of dividing by them.
 */
#include "platform/math/Vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace engine {

std::string Vec3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

float Vec3::Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vec3 Vec3::LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 diff = target - current;
    float sq = diff.SqrMagnitude();
    // Squaring would hide the sign of maxDelta, so it is tested first; a negative value moves away
    // from target. The zero test prevents a division by zero below.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + diff / std::sqrt(sq) * maxDelta;
}

Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
    float sq = onNormal.SqrMagnitude();
    if (sq < 1e-12f) return zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) is
    // 6 / 4 = 1.5, giving (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

float Vec3::Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can leave the cosine just outside [-1, 1], where acos returns NaN.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // The axis decides only the sign, not the size of the angle. A zero dot product counts as
    // positive, so opposite vectors give +180.
    float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    float sq = v.SqrMagnitude();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}

Vec3 Vec3::Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }

Vec3 Vec3::Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Vec3 Vec3::Reflect(Vec3 direction, Vec3 normal) { return direction - normal * (2.0f * Dot(direction, normal)); }

bool Vec3::ApproxEqual(Vec3 a, Vec3 b, float eps) {
    // A NaN component fails its comparison, so it never counts as equal.
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace engine
