#include "platform/bindings/AudioContent.h"

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/bindings/BoundAssets.h"
#include "platform/bindings/FieldChecks.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// A sound is never worth stopping a scene for: a clip that is missing or cannot be read costs
// one error line and plays as silence (a clip of no length, under the name asked for).
std::shared_ptr<const AudioClip> Silence(std::string_view name, const std::string& why) {
    Log::Error("content: " + why + "; it plays as silence");
    return std::make_shared<AudioClip>(std::string(name), 44100, 1, std::vector<int16_t>{});
}

// The decoder AudioClip::LoadWav uses, given the bytes here. Clips are named after the file, as
// LoadWav names them.
std::shared_ptr<const AudioClip> LoadClip(const AssetSource& source, std::string&) {
    if (!source.file)
        return Silence(source.name, "missing asset: no sound named \"" + std::string(source.name) +
                                        "\" (a .wav file under the content folder)");
    std::vector<uint8_t> bytes;
    if (!FileBytes::Read(*source.file, bytes))
        return Silence(source.file->stem().string(), source.label + ": cannot be opened");
    WavFile::Result result = WavFile::Parse(bytes, source.file->stem().string());
    if (!result.clip) return Silence(source.file->stem().string(), source.label + ": " + result.error);
    return result.clip;
}

}  // namespace

void RegisterAudioContent(ComponentRegistry& registry) {
    if (!registry.BeginModule("platform/audio")) return;
    registry.RegisterAsset<AudioClip>("AudioClip", ".wav", &LoadClip);
    registry.RegisterComponent<AudioSource>("AudioSource")
        .Property(
            "clip", [](const AudioSource& s) { return BoundAssets::Recall<AudioClip>(s, "clip", s.clip.get()); },
            [](AudioSource& s, const AssetRef<AudioClip>& clip) {
                s.clip = clip.shared();
                BoundAssets::Remember(s, "clip", clip);
            })
        .Property("volume", &AudioSource::volume, FieldChecks::Assign(&AudioSource::volume),
                  FieldChecks::Between(0.0f, 1.0f))
        .Field("loop", &AudioSource::loop);
}

}  // namespace engine
