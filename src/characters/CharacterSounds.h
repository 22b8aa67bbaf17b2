#pragma once
#include "audio/ClipType.h"
#include "audio/SoundsData.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneNode;
}

// A character's own sound (a hum, a song, a phone ringing), on its root: it starts before the
// first frame and stops when the character is hit. It plays on its own source, outside the
// SoundManager, so the player's sound switch does not reach it here.
class CharacterSounds : public engine::Behaviour {
public:
    ClipType sound = ClipType::Hit1;          // which clip; set in the template
    engine::AssetRef<SoundsData> soundData;   // the table that resolves it; set in the template
    engine::Ref<engine::AudioSource> source;  // plays it; loop, volume authored on the source

    // OnCharacterHit: if `character` is this root and the source plays, it stops.
    void StopSound(engine::SceneNode* character);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
