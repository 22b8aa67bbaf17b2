/*
 * Labels a weapon with its unlock level and unlocks it once enough levels are played.
 */
#include "ui/GunUnlockData.h"

#include <string>

#include "common/UserPrefs.h"
#include "platform/ui/Text.h"

void GunUnlockData::SetText() {
    if (textContainer) textContainer->SetText(" LVL " + std::to_string(levelToUnlock));
}

void GunUnlockData::UnlockGuns() {
    // Reaching the level is enough: with levelToUnlock 5, five played levels unlock and four do
    // not.
    if (levelToUnlock <= UserPrefs::LevelsPlayed() && UserPrefs::Instance)
        UserPrefs::Instance->SetUnlockedWeapon(weaponType);
}
