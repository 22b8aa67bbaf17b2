/*
 * Switches one weapon's scene objects on or off together, skipping references that are empty.
 */
#include "weapons/WeaponsData.h"

namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace

void WeaponsData::ActivateWeapon() { SetAll(objectsToEnable, true); }

void WeaponsData::DeActivateWeapon() { SetAll(objectsToEnable, false); }
