/*
 * Switches on the object mapped to a rope, or logs a warning naming the rope type.
 */
#include "characters/RopeMapping.h"

#include "platform/core/Log.h"

void RopeMapping::EnableRopeHitMesh() const {
    if (!objToEnable) {
        engine::Log::Warning("RopeMapping for " + engine::EnumName(ropeType) + ": no objToEnable; nothing shown");
        return;
    }
    objToEnable->SetActive(true);
}
