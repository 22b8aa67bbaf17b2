#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the sound and haptics types with the content registry: WAV files as AudioClip assets
// (named like "audio/Hit1"), the engine's AudioSource (clip, volume, loop), the sound table and its
// rows, SoundManager and VibrationManager. Safe to call more than once; RegisterGameContent calls it.
void RegisterAudioContent(engine::ComponentRegistry& registry);
