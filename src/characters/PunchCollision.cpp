/*
 * A bone contact with a tagged object runs the fall once, guarded by isAlreadyCollided.
 * OnBoneCollisionEnter puts the ragdoll into its falling state, pushes the struck bone away from
 * the object, fades the muscles and adds a fall impact; Fling then spins and throws each body
 * part.
 */
#include "characters/PunchCollision.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"

using engine::Random;
using engine::Vec3;

void PunchCollision::OnBoneCollisionEnter(engine::BoneHandle& bone, const engine::Collision& contact) {
    engine::GameObject* other = contact.collider ? &contact.collider->gameObject() : contact.gameObject;
    if (!other || (!other->CompareTag("Hit") && !other->CompareTag("Breakable")) || isAlreadyCollided) return;
    // Set before the ragdoll is looked up, so a contact that finds no ragdoll or body also uses up
    // the one reaction.
    isAlreadyCollided = true;
    engine::Log::Info("Collided " + bone.gameObject().name);
    engine::Log::Info("Character Collided with " + other->name);
    engine::BoneHandle* handle = bone.gameObject().GetComponent<engine::BoneHandle>();
    engine::RagdollHandle* ragdoll = handle ? handle->ragdoll() : nullptr;
    engine::Rigidbody* body = handle ? handle->rigidbody() : nullptr;
    if (!ragdoll || !body) return;
    const Vec3 d = handle->position() - other->transform().position();
    const float r = Random::Range(-0.2f, 0.1f);
    ragdoll->SetFallingAnimating();
    // The offset is not normalized, so its length sets the strength: with r at 0, an offset of
    // (0.3, 0.1, 0) gives an impulse of (30, 10, 0).
    ragdoll->AddImpact(*body, Vec3{d.x, d.y + r, d.z} * kImpactScale, kImpactSeconds, engine::ForceMode::Impulse);
    ragdoll->FadeMusclePower(kLimpPower, kLimpSeconds);
    const float u = Random::Range(0.5f, 1.0f), v = Random::Range(-0.5f, 2.0f);
    ragdoll->AddFallImpact({d.x > 0 ? -u : u, v, kFallForward}, kFallPower, kImpactSeconds, 1);
    Fling(*ragdoll, d.x > 0);
}

void PunchCollision::Fling(engine::RagdollHandle& ragdoll, bool fromRight) {
    for (engine::Rigidbody* part : ragdoll.rigidbodies()) {
        if (!part) continue;
        part->SetDrag(0);
        const Vec3 spin{Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)};
        // Acceleration mode ignores mass, so light and heavy parts react alike to the same draw.
        part->AddTorque(spin * kSpin, engine::ForceMode::Acceleration);
        // The sideways throw points away from the struck object: 0 to 250 after kFling when the
        // bone lay on its +x side, -250 to 0 otherwise.
        const float x = fromRight ? Random::Range(0.0f, 5.0f) : Random::Range(-5.0f, 0.0f);
        const float y = Random::Range(-0.5f, 0.0f);
        part->AddForce({x * kFling, y * kFling, kLift}, engine::ForceMode::Acceleration);
    }
}
