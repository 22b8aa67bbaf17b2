/*
 * Knocks the prop with a physics impulse, adding the body on the first hit and detaching the parts
 * then.
 */
#include "characters/BicycleObject.h"

#include "characters/PropSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void BicycleObject::Awake() { PropSupport::RequireCollider(*this, "BicycleObject"); }

void BicycleObject::Interact(engine::Vec3 direction) {
    // With hitForce 5, direction (1, 0, 0) gives (5, 10, 0); a zero direction still lifts.
    const engine::Vec3 impulse = direction * hitForce + engine::Vec3::up() * kLift;
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->AddForce(impulse, engine::ForceMode::Impulse);
    } else {
        gameObject().AddComponent<engine::Rigidbody>()->AddForce(impulse, engine::ForceMode::Impulse);
        UnParentChildren();
    }
    PropSupport::PlaySound(ClipType::PunchSound);
}

void BicycleObject::UnParentChildren() {
    engine::SceneNode& node = transform();
    // Counting down matters because a reparented child leaves this list; counting up would skip
    // children as the rest move down.
    for (int i = node.childCount() - 1; i >= 0; --i) node.GetChild(i)->SetParent(node.parent(), true);
}
