/*
 * Turns a ClipType into a clip through the sound table and plays it on one of the manager's audio
 * sources. The enum overloads resolve the clip with ClipOf and hand it to the clip overloads,
 * which fetch their source through Source. Both helpers report a missing piece once and return
 * null, so callers test the result. The random forms end in the one-shot path, and Instance is
 * null until Awake has run.
 */
#include "audio/SoundManager.h"

#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

void SoundManager::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SoundManager::OnDestroy() {
    // The test matters for a rejected duplicate: its own destruction must leave the first manager
    // registered.
    if (Instance == this) Instance = nullptr;
}

void SoundManager::ReportOnce(const std::string& what) {
    // The whole text is the key, so two clip types missing from the table give one log line each.
    if (reported_.insert(what).second) engine::Log::Error("SoundManager on '" + gameObject().name + "': " + what);
}

engine::AudioSource* SoundManager::Source(const engine::Ref<engine::AudioSource>& source, const char* field) {
    if (source) return source.get();
    ReportOnce(std::string("no ") + field + " is set; its sounds are not played");
    return nullptr;
}

std::shared_ptr<const engine::AudioClip> SoundManager::ClipOf(ClipType clipType) {
    if (!soundsData) {
        ReportOnce("no soundsData is set; no sound has a clip");
        return nullptr;
    }
    auto clip = soundsData->GetSoundClip(clipType);
    if (!clip) ReportOnce("the sound table " + soundsData.name() + " has no clip for " + engine::EnumName(clipType));
    return clip;
}

void SoundManager::PlaySoundOneShot(ClipType effect, float volume) {
    if (!UserPrefs::isSound()) return;
    if (auto clip = ClipOf(effect)) PlaySoundOneShot(std::move(clip), volume);
}

void SoundManager::PlaySoundOneShot(std::shared_ptr<const engine::AudioClip> clip, float volume) {
    if (!UserPrefs::isSound()) return;
    if (engine::AudioSource* source = Source(effectsOneShotSource, "effectsOneShotSource"))
        source->PlayOneShot(std::move(clip), volume);
}

void SoundManager::PlaySound(ClipType effect, float volume) {
    if (!UserPrefs::isSound()) return;
    // A null clip is passed on here, unlike in PlaySoundOneShot, so that the overload can end the
    // old loop.
    PlaySound(ClipOf(effect), volume);
}

void SoundManager::PlaySound(std::shared_ptr<const engine::AudioClip> clip, float /*volume*/) {
    if (!UserPrefs::isSound()) return;
    engine::AudioSource* source = Source(weaponAudioSource, "weaponAudioSource");
    if (!source) return;
    // A clip that is not there still replaces the last one, so the old loop ends.
    source->clip = std::move(clip);
    source->Play();
}

void SoundManager::StopSound() {
    if (!UserPrefs::isSound()) return;
    if (engine::AudioSource* source = Source(weaponAudioSource, "weaponAudioSource")) source->Stop();
}

void SoundManager::StopSpecificSound(ClipType clipType) {
    engine::AudioSource* source = Source(weaponAudioSource, "weaponAudioSource");
    if (!source || !source->isPlaying()) return;
    // Clips are compared by pointer, so two types sharing one clip both match. The first test
    // keeps an empty source from matching a type without a clip, as null equals null.
    if (source->clip && source->clip == ClipOf(clipType)) source->Stop();
}

void SoundManager::StartMusic() {
    if (!UserPrefs::isMusic()) return;
    engine::AudioSource* source = Source(loopAudioSource, "loopAudioSource");
    if (source && !source->isPlaying()) source->Play();
}

void SoundManager::StopMusic() {
    engine::AudioSource* source = Source(loopAudioSource, "loopAudioSource");
    if (source && source->isPlaying()) source->Stop();
}

void SoundManager::PlayRandomSound(std::span<const ClipType> clips) {
    if (clips.empty()) return;
    // The upper end is exclusive: three clips give index 0, 1 or 2. The draw comes before the
    // sound switch is read, so muting does not shift a seeded sequence.
    const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
    PlaySoundOneShot(clips[static_cast<size_t>(index)], 1);
}

void SoundManager::PlayRandomReactionSound(std::span<const ClipType> clips) { PlayRandomSound(clips); }
