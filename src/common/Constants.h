#pragma once
#include <string_view>

namespace MYGAME {

// Store keys shared by the progress store and whoever inspects saved progress.
class Constants {
public:
    Constants() = delete;

    static constexpr std::string_view UNLOCKED_WEAPON_KEY = "weaponUnlock";    // + weapon name
    static constexpr std::string_view EQUIPPED_WEAPON_KEY = "weaponEquipped";  // holds a weapon name
    static constexpr std::string_view SHOP_TUTORIAL_KEY = "isShopTutDone";     // 1 once done
};

}  // namespace MYGAME
