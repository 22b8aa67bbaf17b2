/*
 * Both Play methods go through Spawn, which either instantiates the template or logs the name of
 * the unset field and returns null. Instance is set in Awake and cleared in OnDestroy, so code
 * that uses it must allow for null outside that span.
 */
#include "characters/EffectsManager.h"

#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"

void EffectsManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void EffectsManager::OnDestroy() {
    // The test keeps a duplicate that is being destroyed from clearing the pointer to the
    // surviving manager.
    if (Instance == this) Instance = nullptr;
}

void EffectsManager::PlayParticleCharacter(engine::Vec3 pos, engine::SceneNode* parent) {
    engine::GameObject* effect = Spawn(characterHitParticle, "characterHitParticle", pos);
    if (effect && parent) effect->transform().SetParent(parent, true);
}

void EffectsManager::PlayParticleGround(engine::Vec3 pos) { Spawn(groundHitParticle, "groundHitParticle", pos); }

engine::GameObject* EffectsManager::Spawn(const engine::Prefab& effect, const char* field, engine::Vec3 pos) {
    if (!effect) {
        engine::Log::Error("EffectsManager on '" + gameObject().name + "': no " + field + " is set");
        return nullptr;
    }
    return engine::Resources::Instantiate(effect, pos, engine::Quat::Identity());
}
