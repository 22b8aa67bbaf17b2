#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// The weapon the player holds. Saved progress refers to it by name and content by number, so
// neither may change; 4 names no weapon.
enum class WeaponType : int32_t {
    CandyRope = 0,
    SpiderRope = 1,
    Punch = 2,
    SlimeGun = 3,
    None = 5,
    Whip = 6,
    ElectricGun = 7,
    FreezingHand = 8,
    Plunger = 9,
};

ENGINE_ENUM_NAMES(WeaponType, {WeaponType::CandyRope, "CandyRope"}, {WeaponType::SpiderRope, "SpiderRope"},
                  {WeaponType::Punch, "Punch"}, {WeaponType::SlimeGun, "SlimeGun"}, {WeaponType::None, "None"},
                  {WeaponType::Whip, "Whip"}, {WeaponType::ElectricGun, "ElectricGun"},
                  {WeaponType::FreezingHand, "FreezingHand"}, {WeaponType::Plunger, "Plunger"});
