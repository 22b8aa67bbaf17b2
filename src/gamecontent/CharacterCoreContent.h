#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the character core (state, collisions, sound, objects, the reaction layer's
// animation component) and the hit pieces (hit area, hit meshes, force handler) with the
// content registry. Safe to call more than once.
void RegisterCharacterCoreContent(engine::ComponentRegistry& registry);
