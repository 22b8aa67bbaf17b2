#include "platform/bindings/AudioContent.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/bindings/BoundAssets.h"
#include "platform/bindings/FieldChecks.h"
#include "platform/content/ComponentRegistry.h"

namespace engine {

namespace {

// The decoder AudioClip::LoadWav uses, given the bytes here so that a bad file costs one line,
// placed by the template field that named it. Clips are named after the file, as LoadWav names them.
std::shared_ptr<const AudioClip> LoadClip(const AssetSource& source, std::string& error) {
    if (!source.file) {
        error = "missing asset: no sound named \"" + std::string(source.name) + "\" (a .wav file under the content folder)";
        return nullptr;
    }
    std::ifstream in(*source.file, std::ios::binary);
    if (!in.is_open()) {
        error = source.label + ": cannot be opened";
        return nullptr;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    WavFile::Result result = WavFile::Parse(bytes, source.file->stem().string());
    if (!result.clip) error = source.label + ": " + result.error;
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
        .Property("volume", &AudioSource::volume, FieldChecks::Assign(&AudioSource::volume), FieldChecks::Between(0.0f, 1.0f))
        .Field("loop", &AudioSource::loop);
}

}  // namespace engine
