#pragma once
// Engine-internal: small geometric helpers shared by the colliders.
#include "platform/math/Bounds.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine::ShapeMath {

Vec3 Abs(Vec3 v);
float MaxAbs(Vec3 v);
Vec3 Axis(int index);  // 0 x, 1 y, 2 z
// Nearest point to p on the segment a-b.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b);
// Nearest point to p on the triangle a-b-c (its surface, edges included).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
// World box of a box with these half extents standing at position with rotation.
Bounds RotatedBox(Vec3 position, Quat rotation, Vec3 halfExtents);

}  // namespace engine::ShapeMath
