#pragma once
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace engine {
class GameObject;
}

// The look and sound of a slime ball: its flight particles from the start, the splash and the
// lingering trails where it lands. Landing ends the ball.
class ProjectileEffect : public engine::Behaviour {
public:
    static constexpr float kMuzzleSeconds = 1.5f;
    static constexpr float kTrailSeconds = 2.0f;
    static constexpr float kFlightParticleSeconds = 3.0f;
    static constexpr float kImpactSeconds = 3.5f;

    engine::Prefab projectileParticle;  // follows the ball
    engine::Prefab muzzleParticle;      // optional, where the ball starts
    engine::Prefab impactParticle;      // where it lands, turned to the surface
    float collideOffset = 0.15f;        // along the surface normal

    // The ball lands at point: moved off the surface, splash, sound, trails left behind, ball gone.
    void EnableEffect(engine::Vec3 point, engine::Vec3 normal);

    void Start() override;

private:
    engine::Ref<engine::GameObject> projectileInstance_;
};
