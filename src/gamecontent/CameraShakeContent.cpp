/*
 * Exposes the camera shake's three tuning values to content by name; a repeat call stops at the
 * module guard before anything is registered twice.
 */
#include "gamecontent/CameraShakeContent.h"

#include "platform/content/ComponentRegistry.h"
#include "weapons/CameraShake.h"

void RegisterCameraShakeContent(engine::ComponentRegistry& registry) {
    if (!registry.BeginModule("camerashake")) return;
    registry.RegisterComponent<CameraShake>("CameraShake")
        .Field("duration", &CameraShake::duration)
        .Field("magnitude", &CameraShake::magnitude)
        .Field("reduceFactor", &CameraShake::reduceFactor);
}
