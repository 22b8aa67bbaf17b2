/*
 * Forwards each read and write to the RenderContext current at that moment, so nothing is stored
 * here and a change of engine brings that engine's own values.
 */
#include "platform/render/RenderSettings.h"

#include <utility>

#include "platform/render/RenderContext.h"

namespace engine {

std::shared_ptr<Material> RenderSettings::skybox() { return RenderContext::Current().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    RenderContext::Current().skybox = std::move(material);
}
Color RenderSettings::ambientLight() { return RenderContext::Current().ambientLight; }
void RenderSettings::SetAmbientLight(Color color) { RenderContext::Current().ambientLight = color; }

}  // namespace engine
