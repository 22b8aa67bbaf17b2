/*
 * Interact reuses the object's rigid body or adds one on the first strike, so a prop authored
 * without one has no body until it is hit.
 */
#include "characters/SharkObject.h"

#include "characters/PropSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void SharkObject::Awake() { PropSupport::RequireCollider(*this, "SharkObject"); }

void SharkObject::Interact(engine::Vec3 direction) {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
    body->AddForce(direction * hitForce + engine::Vec3::up() * kLift, engine::ForceMode::Impulse);
    PropSupport::PlaySound(ClipType::PunchSound);
}
