#include "common/CashBalance.h"

#include "common/UserPrefs.h"

void CashBalance::Add(int amount, engine::SceneNode* from) {
    UserPrefs::SettotalCash(UserPrefs::totalCash() + amount);
    Changed.Raise(amount, from);
}
