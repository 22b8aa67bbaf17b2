/*
 * Interact gives the prop a rigidbody on the first strike if it has none, and later strikes push
 * that same body.
 */
#include "characters/LightObject.h"

#include "characters/PropSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

void LightObject::Awake() { PropSupport::RequireCollider(*this, "LightObject"); }

void LightObject::Interact(engine::Vec3 direction) {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        // A dynamic body can only carry a convex hull.
        if (auto* mesh = GetComponent<engine::MeshCollider>()) mesh->SetConvex(true);
        body = gameObject().AddComponent<engine::Rigidbody>();
    }
    // A direction of length 2 with hitForce 3 gives an impulse of 6.
    body->AddForce(direction * hitForce, engine::ForceMode::Impulse);
    PropSupport::PlaySound(ClipType::GroundHit);
}
