/*
 * Tells the component registry how content describes audio: clips as .wav assets, sources and
 * managers as components, the sound table as records. RegisterAudioContent is the way in; it
 * registers the clip and source types first, then the game's own types that build on them.
 * LoadClip is handed over as a function and decodes a clip for the registry.
 */
#include "audio/AudioContent.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/ClipData.h"
#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "audio/VibrationManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/content/ComponentRegistry.h"

namespace {

// Returns null with the error set on each failure: no file, a file that cannot be opened, or bytes
// that do not parse as WAV. The stem is passed on as the clip's name, so "audio/Hit1.wav" gives
// "Hit1".
std::shared_ptr<const engine::AudioClip> LoadClip(const engine::AssetSource& source, std::string& error) {
    if (!source.file) {
        error = "missing clip: no file " + std::string(source.name) + ".wav in the content folder";
        return nullptr;
    }
    std::ifstream in(*source.file, std::ios::binary);
    if (!in) {
        error = source.label + ": cannot read the clip: " + std::strerror(errno);
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::WavFile::Result result = engine::WavFile::Parse(bytes, source.file->stem().string());
    if (!result.clip) error = source.label + ": " + result.error;
    return result.clip;
}

// The audio layer registers no content types of its own; the scene's sources and the sound table
// need these. A clip written back is named by its file's stem, which content resolves when unique.
void RegisterAudioLayer(engine::ComponentRegistry& registry) {
    // Both types belong to the platform, so each is registered only if the registry does not know
    // it yet.
    if (!registry.Find<engine::AudioClip>())
        registry.RegisterAsset<engine::AudioClip>("AudioClip", ".wav", &LoadClip);
    if (!registry.Find<engine::AudioSource>())
        registry.RegisterComponent<engine::AudioSource>("AudioSource")
            .Property(
                "clip",
                [](const engine::AudioSource& s) {
                    // A source without a clip gives an empty name and a null clip, which avoids
                    // reading the name through a null pointer.
                    return engine::AssetRef<engine::AudioClip>(s.clip ? s.clip->name() : "", s.clip);
                },
                [](engine::AudioSource& s, engine::AssetRef<engine::AudioClip> clip) { s.clip = clip.shared(); })
            .Field("volume", &engine::AudioSource::volume)
            .Field("loop", &engine::AudioSource::loop);
}

}  // namespace

void RegisterAudioContent(engine::ComponentRegistry& registry) {
    // When the registry declines to begin the module, nothing below is registered.
    if (!registry.BeginModule("audio")) return;
    RegisterAudioLayer(registry);
    // The quoted names are the keys content uses. A member can be renamed freely, but changing a
    // string here breaks the content that spells it.
    registry.RegisterRecord<ClipData>("ClipData")
        .Field("clipType", &ClipData::clipType)
        .Field("audioClip", &ClipData::audioClip);
    registry.RegisterRecord<SoundsData>("SoundsData").Field("audioClips", &SoundsData::audioClips);
    registry.RegisterComponent<SoundManager>("SoundManager")
        .Field("loopAudioSource", &SoundManager::loopAudioSource)
        .Field("effectsOneShotSource", &SoundManager::effectsOneShotSource)
        .Field("weaponAudioSource", &SoundManager::weaponAudioSource)
        .Field("soundsData", &SoundManager::soundsData);
    // Registered without fields, so content can add this component but sets no values on it.
    registry.RegisterComponent<VibrationManager>("VibrationManager");
}
