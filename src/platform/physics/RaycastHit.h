#pragma once
#include "platform/math/Vec3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneNode;

// Where a ray or sweep met a collider.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;         // unit, the surface normal at point
    float distance = 0;  // from the ray's origin along its direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for static geometry
    SceneNode* transform = nullptr;  // the body's node, or the collider's when it has no body
};

}  // namespace engine
