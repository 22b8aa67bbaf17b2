#pragma once
#include <memory>
#include <set>
#include <span>
#include <string>

#include "audio/ClipType.h"
#include "audio/SoundsData.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Every game sound but a character's own ambience goes through here, by ClipType, on one of three
// sources. The player's sound and music switches are read from the store at every call, so a
// change takes effect at the next call. A scene singleton: nothing keeps it across scene loads.
// Main thread only; every caller passes volume 1.
class SoundManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> loopAudioSource;       // the music; clip and looping authored
    engine::Ref<engine::AudioSource> effectsOneShotSource;  // overlapping one-shot effects
    engine::Ref<engine::AudioSource> weaponAudioSource;     // the single stoppable sound; looping authored
    engine::AssetRef<SoundsData> soundsData;                // the sound table

    static inline SoundManager* Instance = nullptr;

    // With sound on: the effect once on the one-shot source at `volume` as scale. Overlaps
    // everything; a type without a clip plays nothing.
    void PlaySoundOneShot(ClipType effect, float volume);
    void PlaySoundOneShot(std::shared_ptr<const engine::AudioClip> clip, float volume);
    // With sound on: the effect becomes the weapon source's clip and starts from its beginning,
    // replacing what it played. A type without a clip leaves the source silent. Volume unused.
    void PlaySound(ClipType effect, float volume);
    void PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume);
    // With sound on: stops the weapon source. With sound off a loop keeps playing.
    void StopSound();
    // Stops the weapon source if it is playing this type's clip; no setting is read.
    void StopSpecificSound(ClipType clipType);
    // With music on: starts the music unless it already plays.
    void StartMusic();
    // Stops the music if it plays; no setting is read.
    void StopMusic();
    // One member drawn uniformly (engine::Random) and played once at volume 1; an empty set
    // (or none) plays nothing. The reaction form is the same; callers use it for voices.
    void PlayRandomSound(std::span<const ClipType> clips);
    void PlayRandomReactionSound(std::span<const ClipType> clips);

protected:
    // Registers as Instance; a second manager destroys its own object while the first lives.
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const engine::AudioClip> ClipOf(ClipType clipType);
    engine::AudioSource* Source(const engine::Ref<engine::AudioSource>& source, const char* field);
    void ReportOnce(const std::string& what);

    std::set<std::string> reported_;  // content faults already told, so per-hit calls log once
};
