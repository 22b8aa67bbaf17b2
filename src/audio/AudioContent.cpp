#include "audio/AudioContent.h"

#include "audio/AudioClipField.h"
#include "audio/ClipData.h"
#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "audio/VibrationManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"

void RegisterAudioContent(engine::ComponentRegistry& registry) {
    if (!registry.BeginModule("audio")) return;
    // The audio layer registers no content types of its own; the scene's sources need these.
    if (!registry.Find<engine::AudioSource>())
        registry.RegisterComponent<engine::AudioSource>("AudioSource")
            .Field("clip", &engine::AudioSource::clip)
            .Field("volume", &engine::AudioSource::volume)
            .Field("loop", &engine::AudioSource::loop);
    registry.RegisterRecord<ClipData>("ClipData")
        .Field("clipType", &ClipData::clipType)
        .Field("audioClip", &ClipData::audioClip);
    registry.RegisterRecord<SoundsData>("SoundsData").Field("audioClips", &SoundsData::audioClips);
    registry.RegisterComponent<SoundManager>("SoundManager")
        .Field("loopAudioSource", &SoundManager::loopAudioSource)
        .Field("effectsOneShotSource", &SoundManager::effectsOneShotSource)
        .Field("weaponAudioSource", &SoundManager::weaponAudioSource)
        .Field("soundsData", &SoundManager::soundsData);
    registry.RegisterComponent<VibrationManager>("VibrationManager");
}
