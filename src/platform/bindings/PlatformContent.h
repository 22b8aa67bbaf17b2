#pragma once

namespace engine {

class ComponentRegistry;

// Every platform component, record and asset type that content may name: physics, render,
// animation, audio and UI. Call it on the engine's registry before loading content, as the game
// does with its own RegisterGameContent; calling it again changes nothing.
void RegisterPlatformContent(ComponentRegistry& registry);

}  // namespace engine
