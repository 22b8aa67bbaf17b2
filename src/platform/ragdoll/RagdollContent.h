#pragma once

namespace engine {

class ComponentRegistry;

// RagdollHandle (with its RagdollSettings) and HumanoidBodySkin for content. Their rig fields
// name a HumanoidRig asset, which RegisterPlatformContent registers: call that first. Calling
// this again changes nothing.
void RegisterRagdollContent(ComponentRegistry& registry);

}  // namespace engine
