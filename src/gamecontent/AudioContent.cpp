#include "gamecontent/AudioContent.h"

#include <memory>

#include "audio/ClipData.h"
#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "audio/VibrationManager.h"
#include "platform/bindings/AudioContent.h"
#include "platform/content/ComponentRegistry.h"

namespace {

using ClipRef = engine::AssetRef<engine::AudioClip>;

// Code holds a row's clip as a shared clip; content names it as an asset. A clip written back is
// named by its file's stem, which content resolves while it is unique.
ClipRef AsAsset(const std::shared_ptr<const engine::AudioClip>& clip) {
    return ClipRef(clip ? clip->name() : "", clip);
}

}  // namespace

void RegisterSoundContent(engine::ComponentRegistry& registry) {
    engine::RegisterAudioContent(registry);
    if (!registry.BeginModule("audio")) return;
    registry.RegisterRecord<ClipData>("ClipData")
        .Field("clipType", &ClipData::clipType)
        .Property(
            "audioClip", [](const ClipData& row) { return AsAsset(row.audioClip); },
            [](ClipData& row, const ClipRef& clip) { row.audioClip = clip.shared(); });
    registry.RegisterRecord<SoundsData>("SoundsData").Field("audioClips", &SoundsData::audioClips);
    registry.RegisterComponent<SoundManager>("SoundManager")
        .Field("loopAudioSource", &SoundManager::loopAudioSource)
        .Field("effectsOneShotSource", &SoundManager::effectsOneShotSource)
        .Field("weaponAudioSource", &SoundManager::weaponAudioSource)
        .Field("soundsData", &SoundManager::soundsData);
    registry.RegisterComponent<VibrationManager>("VibrationManager");
}
