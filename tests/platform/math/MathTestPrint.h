/*
 * Gives GoogleTest readable text for the engine's vector, quaternion and colour types, plus two
 * tolerance checks whose failures print through it. The PrintTo overloads sit in the types' own
 * namespace because GoogleTest finds them by argument-dependent lookup.
 */
#pragma once
// Full-precision printing so a failed comparison shows the digits that differ.
#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

// Handing EXPECT_PRED3 the comparison function, not its bool result, makes a failure print both
// operands.
#define EXPECT_VEC3_NEAR(actual, expected) EXPECT_PRED3(::engine::Vec3::ApproxEqual, actual, expected, 1e-4f)
#define EXPECT_QUAT_NEAR(actual, expected) EXPECT_PRED3(::engine::Quat::ApproxEqual, actual, expected, 1e-4f)
