/*
 * Fires copies of a projectile from its own position, pushes its own body, and reacts to triggers.
 * A trigger moves the splash here and plays it, then switches this object off without destroying
 * it.
 */
#include "weapons/SlimeBall.h"

#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

void SlimeBall::Shoot(engine::Vec3 point) {
    engine::GameObject* ball =
        engine::Resources::Instantiate(slimeProjectile, transform().position(), engine::Quat::Identity());
    if (!ball) return;
    ball->transform().LookAt(point);
    // Forward is read after LookAt has turned the ball, so the force points at the target.
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) body->AddForce(ball->transform().forward() * bulletSpeed);
}

void SlimeBall::AddForce(engine::Vec3 direction) {
    if (rb) rb->AddForce(-direction * bulletSpeed);
}

void SlimeBall::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Error(other.gameObject().name);
    if (engine::ParticleSystem* splash = hitParticle.get()) {
        splash->transform().SetPosition(transform().position());
        splash->Play();
    }
    gameObject().SetActive(false);
}
