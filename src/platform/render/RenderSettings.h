#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace engine {

// The scene's environment: the sky material (none: the camera's background colour shows) and
// the ambient light.
class RenderSettings {
public:
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    static Color ambientLight();
    static void SetAmbientLight(Color color);
};

}  // namespace engine
