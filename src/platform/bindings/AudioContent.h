#pragma once

namespace engine {

class ComponentRegistry;

// Audio sources for templates, and sound clips by name: the WAV files under the content folder
// ("audio/Hit1" is content/audio/Hit1.wav; "Hit1" while no other WAV has that name).
void RegisterAudioContent(ComponentRegistry& registry);

}  // namespace engine
