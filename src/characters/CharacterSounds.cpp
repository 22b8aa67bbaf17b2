/*
 * Plays one clip, looked up in a sound table at Start, until a hit on this character stops it.
 * Start checks the source, the table and the clip in turn and leaves with a log line at the first
 * one missing, so Play is reached only with a clip set.
 */
#include "characters/CharacterSounds.h"

#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void CharacterSounds::OnEnable() {
    EventManager::HitEvents::OnCharacterHit.Subscribe(this, &CharacterSounds::StopSound);
}

void CharacterSounds::OnDisable() {
    EventManager::HitEvents::OnCharacterHit.Unsubscribe(this, &CharacterSounds::StopSound);
}

void CharacterSounds::Start() {
    const std::string who = "CharacterSounds on \"" + gameObject().name + "\": ";
    if (!source) {
        engine::Log::Error(who + "no source set; the character stays silent");
        return;
    }
    if (!soundData) {
        engine::Log::Error(who + "no soundData set; the character stays silent");
        return;
    }
    source->clip = soundData->GetSoundClip(sound);
    if (!source->clip) {
        engine::Log::Warning(who + "the sound table has no clip for " + engine::EnumName(sound) +
                             "; the character stays silent");
        return;
    }
    source->Play();
}

void CharacterSounds::StopSound(engine::SceneNode* character) {
    // The event also announces hits on other characters, which must not silence this one.
    if (character != &transform()) return;
    if (source && source->isPlaying()) source->Stop();
}
