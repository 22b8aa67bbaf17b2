#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the camera shake with the content registry. Safe to call more than once.
void RegisterCameraShakeContent(engine::ComponentRegistry& registry);
