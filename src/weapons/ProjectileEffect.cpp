/*
 * Dresses one projectile from launch to landing. Start spawns the flight particles as a child, so
 * they travel with the object, and the muzzle flash without a parent, so it stays at the launch
 * point. EnableEffect is the landing: it moves the object, spawns the impact, frees the trails and
 * finally destroys the object. The effects meant to outlast it are given timed destruction of
 * their own.
 */
#include "weapons/ProjectileEffect.h"

#include <vector>

#include "audio/SoundManager.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Walks depth first with each parent ahead of its children, so a system on the root itself lands
// at index 0.
void Collect(GameObject& object, std::vector<engine::ParticleSystem*>& out) {
    if (auto* system = object.GetComponent<engine::ParticleSystem>()) out.push_back(system);
    for (int i = 0; i < object.transform().childCount(); ++i)
        Collect(object.transform().GetChild(i)->gameObject(), out);
}

}  // namespace

void ProjectileEffect::Start() {
    const engine::SceneNode& self = transform();
    if (projectileParticle)
        projectileInstance_ =
            engine::Resources::Instantiate(projectileParticle, self.position(), self.rotation(), &transform());
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::SlimeShoot, 1);
    if (muzzleParticle)
        if (GameObject* muzzle = engine::Resources::Instantiate(muzzleParticle, self.position(), self.rotation()))
            engine::Destroy(muzzle, kMuzzleSeconds);
}

void ProjectileEffect::EnableEffect(Vec3 point, Vec3 normal) {
    // With normal (0, 1, 0) and the default offset 0.15, a hit at height 2 puts the object at
    // 2.15.
    const Vec3 at = point + normal * collideOffset;
    transform().SetPosition(at);
    GameObject* impact =
        impactParticle ? engine::Resources::Instantiate(impactParticle, at, Quat::FromToRotation(Vec3::up(), normal))
                       : nullptr;
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::SlimeExplosion, 1);
    // The first system is the ball's own; the trails behind it stay a little as it goes.
    std::vector<engine::ParticleSystem*> systems;
    // The list is complete before any trail is detached, because detaching changes the child
    // counts the walk relies on.
    Collect(gameObject(), systems);
    for (size_t i = 1; i < systems.size(); ++i) {
        GameObject& owner = systems[i]->gameObject();
        if (owner.name.find("Trail") == std::string::npos) continue;
        // Detached first, since destroying the ball below takes its remaining children with it.
        owner.transform().SetParent(nullptr, true);
        engine::Destroy(&owner, kTrailSeconds);
    }
    if (GameObject* flight = projectileInstance_.get()) engine::Destroy(flight, kFlightParticleSeconds);
    if (impact) engine::Destroy(impact, kImpactSeconds);
    engine::Destroy(&gameObject());
}
