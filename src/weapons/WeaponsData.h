#pragma once
#include <vector>

#include "common/WeaponType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// One row of the weapon table: the scene objects that make up one weapon. Switching them on
// starts the weapon's components and switching them off stops them.
struct WeaponsData {
    WeaponType weaponType = WeaponType::CandyRope;
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;  // authored; owned by the scene

    void ActivateWeapon();    // every object active, in list order
    void DeActivateWeapon();  // every object inactive, in list order
};
