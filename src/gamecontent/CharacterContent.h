#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the level props and the hit reactions (faces, emojis, hit effects) with the content
// registry. Safe to call more than once.
void RegisterCharacterContent(engine::ComponentRegistry& registry);
