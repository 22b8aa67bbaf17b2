#pragma once
#include <string>

#include "common/WeaponType.h"

// One weapon the one-time offer may show, with its picture: a glyph of the icon font (UTF-8).
struct OfferData {
    WeaponType type = WeaponType::None;
    std::string icon;
};
