#pragma once

namespace engine {

class ComponentRegistry;

// Cameras, mesh filters and renderers, lines and particles for templates; materials as JSON
// assets ("materials/Red") and the built-in meshes by name ("Cube", see PrimitiveMeshes).
void RegisterRenderContent(ComponentRegistry& registry);

}  // namespace engine
