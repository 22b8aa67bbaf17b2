/*
 * Stores the new balance before raising Changed, so listeners can read the updated total.
 */
#include "common/CashBalance.h"

#include "common/UserPrefs.h"

void CashBalance::Add(int amount, engine::SceneNode* from) {
    UserPrefs::AddCash(amount);
    Changed.Raise(amount, from);
}
