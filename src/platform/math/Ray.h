#pragma once
#include "platform/math/Vec3.h"

namespace engine {

// A half-line in world space: camera picks, physics casts. direction is expected unit length
// (the code that makes a ray normalises it), so GetPoint(d) is d metres along the ray.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
