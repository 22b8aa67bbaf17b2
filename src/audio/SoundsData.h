#pragma once
#include <memory>
#include <vector>

#include "audio/ClipData.h"

// The authored sound table (content/data/SoundsData.json).
struct SoundsData {
    std::vector<ClipData> audioClips;

    // The clip of the first row for this sound; null when no row has it (or the row has no clip).
    std::shared_ptr<const engine::AudioClip> GetSoundClip(ClipType clipType) const;
};
