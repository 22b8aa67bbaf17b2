#pragma once
#include "common/WeaponType.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

// A weapon of the chapter panel that unlocks by progress: at levelToUnlock completed levels.
struct GunUnlockData {
    WeaponType weaponType = WeaponType::None;
    int levelToUnlock = 0;
    engine::Ref<engine::Text> textContainer;  // shows the unlock level

    void SetText();     // " LVL {0}"
    void UnlockGuns();  // unlocks the weapon once progress has reached the level; never locks
};
