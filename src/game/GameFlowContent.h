#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game-flow types (game manager, level and stages, rail, sky table, splash, panel
// manager, the character parts the level spawns) with an engine's content registry. Safe to call
// more than once; RegisterGameContent calls it.
void RegisterGameFlowContent(engine::ComponentRegistry& registry);
