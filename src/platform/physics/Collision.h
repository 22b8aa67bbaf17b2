#pragma once
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class SceneNode;

// What OnCollisionEnter receives: the other side of a newly touching pair and how they touch.
// Valid during the call only; keep Ref<> to anything needed later.
class Collision {
public:
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null for static geometry
    GameObject* gameObject = nullptr;  // the other body's object (the collider's if it has no body)
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // other's velocity minus this one's, just before they met
    Vec3 impulse;           // total contact impulse on this side in the step, N·s

    SceneNode* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The i-th contact; an index out of range gives a zero contact.
    ContactPoint GetContact(int index) const;
};

}  // namespace engine
