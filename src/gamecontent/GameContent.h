#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game's components and records with the content registry of an engine. Safe to
// call more than once; the app calls it once at start-up, tests after making their engine.
void RegisterGameContent(engine::ComponentRegistry& registry);
