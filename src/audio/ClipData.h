#pragma once
#include "audio/ClipType.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/AssetRef.h"

// One row of the sound table: a sound and the clip that plays for it.
struct ClipData {
    ClipType clipType = ClipType::Hit1;
    engine::AssetRef<engine::AudioClip> audioClip;  // a WAV in content by name: "audio/Hit1"
};
