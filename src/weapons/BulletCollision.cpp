/*
 * Resolves a ball's first contact, whether it comes from a solid collision or a trigger. Both
 * handlers leave if the ball has landed, then call Land, which switches the collider off and plays
 * the effect, and only then look at what was struck. Characters go through HitCharacter, which
 * announces the hit through events rather than moving the ragdoll itself.
 */
#include "weapons/BulletCollision.h"

#include "audio/ClipSets.h"
#include "audio/SoundManager.h"
#include "characters/IInteractable.h"
#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "weapons/ProjectileEffect.h"

using engine::GameObject;
using engine::Vec3;

namespace {

bool OnCharacterLayer(const GameObject& object) {
    return object.layer() == engine::LayerMask::NameToLayer("RagdollCharacter");
}

}  // namespace

// Contacts of one step arrive together; a ball whose collider is already off has landed.
bool BulletCollision::Landed() const { return collider && !collider->enabled(); }

void BulletCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (Landed()) return;
    const engine::ContactPoint contact = collision.GetContact(0);
    // Landing comes before the hit is handled, so another contact delivered in the same step stops
    // at the Landed check.
    Land(contact.point, contact.normal);
    // The ball has landed and shown its effect even when there is no other collider to react.
    if (!collision.collider) return;
    GameObject& other = collision.collider->gameObject();
    if (OnCharacterLayer(other)) {
        HitCharacter(other);
    } else if (other.CompareTag("Prop")) {
        // The vector runs from the prop to the ball: with the ball at x = 0 and the prop at x = 1,
        // Interact receives -1 on x.
        if (auto* prop = other.GetComponent<IInteractable>())
            prop->Interact(transform().position() - other.transform().position());
    }
}

// Through a trigger the ball still strikes a character, but pushes no prop.
void BulletCollision::OnTriggerEnter(engine::Collider& other) {
    if (Landed()) return;
    // A trigger supplies no contact point or normal, so the closest point on the other collider
    // and the up direction take their place.
    Land(other.ClosestPoint(transform().position()), Vec3::up());
    if (OnCharacterLayer(other.gameObject())) HitCharacter(other.gameObject());
}

void BulletCollision::Land(Vec3 point, Vec3 normal) {
    if (collider) collider->SetEnabled(false);
    // The effect component is optional; without it the ball still lands.
    if (auto* effect = GetComponent<ProjectileEffect>()) effect->EnableEffect(point, normal);
}

void BulletCollision::HitCharacter(GameObject& struck) {
    engine::BoneHandle* bone = struck.GetComponentInChildren<engine::BoneHandle>();
    engine::RagdollHandle* ragdoll = bone ? bone->ragdoll() : nullptr;
    // An object on the character layer without a bone, or whose bone has no ragdoll, causes no
    // force, sound or camera reaction.
    if (!ragdoll) return;
    engine::SceneNode* root = &ragdoll->transform();
    // The force event names the single bone struck, while the hit and look-at events below take
    // the ragdoll's root.
    EventManager::ForceEvents::ApplyCustomForce.Raise(bone, &transform(), force);
    EventManager::HitEvents::OnCharacterHit.Raise(root);
    EventManager::CameraEvents::ShakeCamera.Raise();
    if (SoundManager::Instance) SoundManager::Instance->PlayRandomReactionSound(ClipSets::reactionSetB);
    EventManager::HitEvents::LookAt.Raise(root, kLookAtSeconds);
}
