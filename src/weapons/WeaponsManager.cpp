/*
 * Matches the active weapon objects to the stored choice. The selection event carries no weapon;
 * it only makes SetWeapon read the store again, and Start does the same once for the first weapon.
 * The subscription lasts while the component is enabled.
 */
#include "weapons/WeaponsManager.h"

#include <string>

#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kStoreDefault = "CandyRope";

}  // namespace

void WeaponsManager::OnEnable() { EventManager::OnWeaponSelect.Subscribe(this, &WeaponsManager::SetWeapon); }

void WeaponsManager::OnDisable() { EventManager::OnWeaponSelect.Unsubscribe(this, &WeaponsManager::SetWeapon); }

void WeaponsManager::Start() {
    // The default is unlocked before the equipped weapon is read.
    SetDefaultWeapon();
    SetWeapon();
}

void WeaponsManager::SetDefaultWeapon() {
    if (!UserPrefs::Instance) {
        engine::Log::Warning("WeaponsManager: no UserPrefs in the run; CandyRope is not marked unlocked");
        return;
    }
    UserPrefs::Instance->SetUnlockedWeapon(WeaponType::CandyRope);
}

void WeaponsManager::SetWeapon() {
    std::string stored = kStoreDefault;
    if (UserPrefs::Instance) stored = UserPrefs::Instance->GetEquippedWeapon();
    else engine::Log::Warning("WeaponsManager: no UserPrefs in the run; equipping CandyRope");
    currentWeapon = engine::EnumParse<WeaponType>(stored).value_or(WeaponType::CandyRope);
    // Entries are compared by type, so rows sharing the equipped type all go on, and if no row has
    // it everything goes off.
    for (WeaponsData& entry : weaponsData) {
        if (entry.weaponType == currentWeapon) entry.ActivateWeapon();
        else entry.DeActivateWeapon();
    }
}
