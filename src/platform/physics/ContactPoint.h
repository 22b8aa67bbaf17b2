#pragma once
#include "platform/math/Vec3.h"

namespace engine {

class Collider;

// One point of a touching pair, as seen by the object the report goes to.
struct ContactPoint {
    Vec3 point;            // world, midway between the two surfaces
    Vec3 normal;           // unit, pointing from the other collider toward this one
    float separation = 0;  // negative while the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
