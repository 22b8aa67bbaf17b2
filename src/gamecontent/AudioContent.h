#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the sound and haptics types with the content registry: the sound table and its rows,
// SoundManager and VibrationManager, after the platform's audio types (WAV clips as assets named
// like "audio/Hit1", AudioSource). Safe to call more than once; RegisterGameContent calls it.
void RegisterSoundContent(engine::ComponentRegistry& registry);
