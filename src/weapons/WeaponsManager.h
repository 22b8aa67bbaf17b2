#pragma once
#include <vector>

#include "common/WeaponType.h"
#include "platform/core/Component.h"
#include "weapons/WeaponsData.h"

// Keeps exactly one weapon of the player's rig switched on: the one the store says is equipped.
// It never takes the weapon as an argument; the shop, chapter panel and offer store the choice
// and raise EventManager::OnWeaponSelect, and this re-reads the store.
class WeaponsManager : public engine::Behaviour {
public:
    WeaponType currentWeapon = WeaponType::CandyRope;  // what the store said at the last SetWeapon
    std::vector<WeaponsData> weaponsData;              // the weapon table, authored

    // Marks CandyRope unlocked, so the first weapon is owned on every start.
    void SetDefaultWeapon();
    // Reads the equipped weapon by its exact name (anything else reads as CandyRope) and sets
    // every table entry in list order: that weapon's on, every other's off.
    void SetWeapon();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
