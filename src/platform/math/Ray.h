#pragma once
#include "platform/math/Vec3.h"

namespace engine {

// A half-line in world space: camera picks, physics casts. direction is expected unit length
// (Make and the camera normalise it), so GetPoint(d) is d metres along the ray.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    static Ray Make(Vec3 origin, Vec3 direction) { return {origin, direction.Normalized()}; }
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
