/*
 * Stateless vector helpers that find nearest points on segments and triangles and the axis-aligned
 * extents of a turned box.
 */
#include "platform/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace engine::ShapeMath {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Vec3 Axis(int index) { return index == 0 ? Vec3::right() : (index == 1 ? Vec3::up() : Vec3::forward()); }

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Both ends coincide, so the division below would be by zero.
    if (len2 <= 0) return a;
    // The clamp keeps the result between the ends: on a segment from x = 0 to x = 4, a point at x
    // = 6 gives 24 / 16 = 1.5, cut to 1, which is b.
    const float t = std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Region tests over the triangle's vertices, edges and face (Ericson, Real-Time Collision
// Detection, 5.1.5).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float sum = va + vb + vc;
    if (sum == 0) return a;  // degenerate triangle
    const float v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

Bounds RotatedBox(Vec3 position, Quat rotation, Vec3 halfExtents) {
    // Each half edge is rotated and made positive before summing, so opposite signs cannot cancel:
    // half extents (2, 1, 1) turned 90 degrees about z give (1, 2, 1).
    const Vec3 extents = Abs(rotation * Vec3(halfExtents.x, 0, 0)) + Abs(rotation * Vec3(0, halfExtents.y, 0)) +
                         Abs(rotation * Vec3(0, 0, halfExtents.z));
    return {position, extents};
}

}  // namespace engine::ShapeMath
