#pragma once

namespace engine {

class ComponentRegistry;

// Rigidbody and the colliders, for templates. Registers the render module's content too, for a
// mesh collider's mesh.
void RegisterPhysicsContent(ComponentRegistry& registry);

}  // namespace engine
