#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game-flow types (game manager, level and stages, rail, sky table, splash, panel
// manager, the prop records the level spawns) with an engine's content registry, after the
// platform's types they name. Safe to call more than once; RegisterGameContent calls it.
void RegisterGameFlowContent(engine::ComponentRegistry& registry);
