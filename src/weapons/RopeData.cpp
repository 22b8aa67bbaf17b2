/*
 * Switches the gun's object on and the idle objects on or off, passing over empty references so
 * the rest are still switched.
 */
#include "weapons/RopeData.h"

namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace

void RopeData::ActivateRope() {
    if (ropeWeapon) ropeWeapon->gameObject().SetActive(true);
}

void RopeData::ActivateIdleObjects() { SetAll(idleObjects, true); }

void RopeData::DeActivateIdleObjects() { SetAll(idleObjects, false); }
