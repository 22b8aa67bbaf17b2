#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

// Sound clips named in content: "audio/Hit1" is content/audio/Hit1.wav under the current content
// root. A clip is decoded once and shared while its file is unchanged, so the scene's sources and
// the sound table hold the same clip.
class AudioClipAssets {
public:
    AudioClipAssets() = delete;

    // The clip for a name (".wav" may be written or left out); null with `why` set when the
    // name is not a relative path inside the content folder or the file is missing or no WAV.
    static std::shared_ptr<const engine::AudioClip> Load(std::string_view name, std::string& why);
    // The name a loaded clip was found by ("audio/Hit1"); for a clip made elsewhere, its own name.
    static std::string NameOf(const engine::AudioClip& clip);
    static void ClearCache();
};
