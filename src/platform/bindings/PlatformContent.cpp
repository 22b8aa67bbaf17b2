/*
 * Runs the five content registrations on one registry, render first; the physics one also
 * registers render content itself, so it does not rely on this order.
 */
#include "platform/bindings/PlatformContent.h"

#include "platform/bindings/AnimContent.h"
#include "platform/bindings/AudioContent.h"
#include "platform/bindings/PhysicsContent.h"
#include "platform/bindings/RenderContent.h"
#include "platform/bindings/UiContent.h"

namespace engine {

void RegisterPlatformContent(ComponentRegistry& registry) {
    RegisterRenderContent(registry);
    RegisterPhysicsContent(registry);
    RegisterAnimContent(registry);
    RegisterAudioContent(registry);
    RegisterUiContent(registry);
}

}  // namespace engine
