#pragma once
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// A simpler slime ball kept for content: it can fire copies of its projectile and be pushed, and
// on entering a trigger it splashes and goes. The slime gun does not use it.
class SlimeBall : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    float bulletSpeed = 100;
    engine::Ref<engine::ParticleSystem> hitParticle;
    engine::Prefab slimeProjectile;

    void Shoot(engine::Vec3 point);         // as the slime gun fires, from here, at bulletSpeed
    void AddForce(engine::Vec3 direction);  // pushed against `direction`

    void OnTriggerEnter(engine::Collider& other) override;
};
