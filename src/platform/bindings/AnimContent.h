#pragma once

namespace engine {

class ComponentRegistry;

// Animators and look-at constraints for templates, and the animation data assets: rigs
// ("HumanoidRig"), pose libraries ("PoseLibrary") and controllers ("AnimatorController", which
// name their pose library; see AnimatorControllerAsset).
void RegisterAnimContent(ComponentRegistry& registry);

}  // namespace engine
