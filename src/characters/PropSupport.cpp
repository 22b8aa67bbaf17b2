/*
 * Static helpers for props: one logs an error naming the kind and object when no collider is
 * found, the other plays a clip.
 */
#include "characters/PropSupport.h"

#include <string>

#include "audio/SoundManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void PropSupport::RequireCollider(const engine::Component& prop, std::string_view kind) {
    if (prop.GetComponent<engine::Collider>()) return;
    engine::Log::Error(std::string(kind) + " on '" + prop.gameObject().name +
                       "' needs a collider on its own object; nothing can strike it");
}

void PropSupport::PlaySound(ClipType clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(clip, 1);
}
