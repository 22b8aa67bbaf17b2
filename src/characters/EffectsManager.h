#pragma once
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace engine {
class SceneNode;
}

// Spawns the hit effects the weapons ask for. A scene singleton; a second manager destroys its
// own object while the first lives. It never removes an effect: each effect's template decides
// how it goes (TimedDestroy).
class EffectsManager : public engine::Behaviour {
public:
    static inline EffectsManager* Instance = nullptr;

    engine::Prefab characterHitParticle;  // a hit on a character
    engine::Prefab groundHitParticle;     // a grab that found no character bone

    // characterHitParticle at `pos`, unrotated, then put under `parent` keeping its world pose,
    // so it follows a flying body. A null parent leaves it at the scene's root.
    void PlayParticleCharacter(engine::Vec3 pos, engine::SceneNode* parent);
    // groundHitParticle at `pos`, unrotated, at the scene's root.
    void PlayParticleGround(engine::Vec3 pos);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* Spawn(const engine::Prefab& effect, const char* field, engine::Vec3 pos);
};
