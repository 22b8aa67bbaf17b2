/*
 * Searches the table from the front, so an earlier duplicate hides later ones.
 */
#include "audio/SoundsData.h"

std::shared_ptr<const engine::AudioClip> SoundsData::GetSoundClip(ClipType clipType) const {
    for (const ClipData& row : audioClips)
        if (row.clipType == clipType) return row.audioClip;
    return nullptr;
}
