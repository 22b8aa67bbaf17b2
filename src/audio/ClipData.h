#pragma once
#include <memory>

#include "audio/ClipType.h"
#include "platform/audio/AudioClip.h"

// One row of the sound table: a sound and the clip that plays for it.
struct ClipData {
    ClipType clipType = ClipType::Hit1;
    std::shared_ptr<const engine::AudioClip> audioClip;  // content names a WAV asset: "audio/Hit1"
};
