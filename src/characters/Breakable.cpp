/*
 * Breaks a prop into physics pieces on the first Interact. Explosion hides the intact look and
 * collider, then Release turns each listed piece into a moving body; a missing reference is logged
 * or skipped and the break goes on. The once-only rule lives in Interact, which reads and clears
 * _canInteract; Explosion does not look at it.
 */
#include "characters/Breakable.h"

#include "characters/PropSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

void Breakable::Interact(engine::Vec3 /*direction*/) {
    if (!_canInteract) return;
    Explosion();
    PropSupport::PlaySound(audioClip);
    _canInteract = false;
}

void Breakable::Explosion() {
    HideIntact();
    for (const auto& part : parts)
        if (part) Release(*part);
    if (DestroyAftertime) Invoke(&Breakable::DestructObject, destroyDelay);
}

void Breakable::DestructObject() { engine::Destroy(&gameObject()); }

void Breakable::HideIntact() {
    if (fullBody) fullBody->SetEnabled(false);
    else engine::Log::Error("Breakable on '" + gameObject().name + "': no fullBody is set, so the intact look stays");
    if (mainCollider) mainCollider->SetEnabled(false);
    else
        engine::Log::Error("Breakable on '" + gameObject().name +
                           "': no mainCollider is set, so the intact collider stays");
}

void Breakable::Release(engine::GameObject& piece) {
    auto* collider = piece.AddComponent<engine::MeshCollider>();
    auto* filter = piece.GetComponent<engine::MeshFilter>();
    if (filter && filter->sharedMesh()) {
        collider->SetMesh(filter->sharedMesh()->vertices(), filter->sharedMesh()->triangles());
    } else {
        engine::Log::Error("Breakable on '" + gameObject().name + "': the piece '" + piece.name +
                           "' has no mesh, so it flies without a collider");
    }
    collider->SetConvex(true);
    auto* body = piece.AddComponent<engine::Rigidbody>();
    // Shown once collider and body are in place, and before the pushes, so the forces act on an
    // active body.
    piece.SetActive(true);
    // ForceMode::Force acts over one physics step: 200 N at a step of 0.02 s would give 4 N·s, so
    // a heavier piece flies slower.
    body->AddRelativeForce(engine::Vec3::forward() * -ExplosionForce, engine::ForceMode::Force);
    // With ChunksRotation 20 the torque lies between -100 and 100. Each piece draws twice, forward
    // first, so the order of parts affects a seeded run.
    const float spinForward = engine::Random::Range(-5.0f, 5.0f);
    body->AddRelativeTorque(engine::Vec3::forward() * (-ChunksRotation * spinForward), engine::ForceMode::Force);
    const float spinRight = engine::Random::Range(-5.0f, 5.0f);
    body->AddRelativeTorque(engine::Vec3::right() * (-ChunksRotation * spinRight), engine::ForceMode::Force);
}
