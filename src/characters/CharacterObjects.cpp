/*
 * Switches off a character's listed objects when its ragdoll is dragged or dies, and on death also
 * turns its detachables into loose physics objects. Both events carry a ragdoll that may belong to
 * another character, so the handlers ask IsMine first. A death after a drag simply switches the
 * same objects off again.
 */
#include "characters/CharacterObjects.h"

#include "common/EventManager.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollHandle.h"

void CharacterObjects::OnEnable() {
    EventManager::HitEvents::CharacterDeath.Subscribe(this, &CharacterObjects::OnCharacterDeath);
    EventManager::HitEvents::CharacterDragged.Subscribe(this, &CharacterObjects::OnCharacterDrag);
}

void CharacterObjects::OnDisable() {
    EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &CharacterObjects::OnCharacterDeath);
    EventManager::HitEvents::CharacterDragged.Unsubscribe(this, &CharacterObjects::OnCharacterDrag);
}

// With no ragdoll set nothing is this character's: a null payload must not match a null field.
bool CharacterObjects::IsMine(const engine::RagdollHandle* r) const { return r && r == ragdoll.get(); }

void CharacterObjects::OnCharacterDeath(engine::RagdollHandle* r) {
    if (!IsMine(r)) return;
    DisableObjects();
    DetachObjects();
}

void CharacterObjects::OnCharacterDrag(engine::RagdollHandle* r) {
    if (IsMine(r)) DisableObjects();
}

void CharacterObjects::DisableObjects() {
    for (const auto& object : objectsToDisable)
        if (object) object->SetActive(false);
}

void CharacterObjects::DetachObjects() {
    engine::SceneNode* beside = transform().parent();
    for (const auto& object : detachables) {
        if (!object) continue;
        auto* collider = object->GetComponent<engine::Collider>();
        if (!collider) continue;
        collider->SetEnabled(true);
        auto* body = object->GetComponent<engine::Rigidbody>();
        // A rigidbody that is already there is reused, and gravity is turned on in both cases.
        if (!body) body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(true);
        // Leaving the character's hierarchy stops the object from following the body it fell from.
        object->transform().SetParent(beside, true);
    }
    // With the list emptied, a second death event for the same ragdoll does not drop the objects
    // again.
    detachables.clear();
}
