#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the sound and haptics types with the content registry: the sound table and its rows,
// SoundManager, VibrationManager, and the engine's AudioSource (clip, volume, loop), whose clip
// fields name WAV files in content. Safe to call more than once; RegisterGameContent calls it.
void RegisterAudioContent(engine::ComponentRegistry& registry);
