#pragma once
#include "platform/math/Vec3.h"

namespace engine {

// A half-line: the camera makes these from screen points.
struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit when made with Make; queries normalise it anyway

    static Ray Make(Vec3 origin, Vec3 direction) { return {origin, direction.Normalized()}; }
    Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

}  // namespace engine
