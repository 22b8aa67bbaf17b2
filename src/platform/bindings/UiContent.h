#pragma once

namespace engine {

class ComponentRegistry;

// The UI widgets for templates: rect nodes, canvases and their scalers, groups and raycasters,
// images, texts, buttons, scroll views and the event system.
void RegisterUiContent(ComponentRegistry& registry);

}  // namespace engine
