#include "platform/physics/PhysicsObject.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

PhysicsObject::PhysicsObject(PhysicsObjectKind k, GameObject& o)
    : kind(k), owner(&o), empty(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, empty.get());
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(this);
    // Bullet multiplies the two frictions of a pair; this makes two default surfaces meet at the
    // 0.6 that game tuning assumes.
    body->setFriction(0.7746f);
    body->setRestitution(0);
    // Slower than 0.15 m/s and rad/s for two seconds, a body rests; Bullet's defaults stop slow rolls.
    body->setSleepingThresholds(0.15f, 0.15f);
}

PhysicsObject::~PhysicsObject() { Unwatch(); }

void PhysicsObject::Watch(PhysicsWorldImpl& world) {
    if (watchedBy == &world) return;
    Unwatch();
    watchedBy = &world;
    owner->transform().AddWatcher(*this);
}

void PhysicsObject::Unwatch() {
    if (!watchedBy) return;
    owner->transform().RemoveWatcher(*this);
    watchedBy->Forget(*this);
    watchedBy = nullptr;
}

void PhysicsObject::NodeChanged() {
    if (changed || !watchedBy) return;
    changed = true;
    watchedBy->ObjectChanged(*this);
}

Collider* PhysicsObject::ColliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    if (UsesCompound() && childIndex >= 0 && childIndex < static_cast<int>(colliders.size()))
        return colliders[static_cast<size_t>(childIndex)];
    return colliders.front();
}

}  // namespace engine
