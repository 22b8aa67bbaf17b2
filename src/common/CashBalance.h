#pragma once
#include "platform/core/Event.h"

namespace engine {
class SceneNode;
}

// The one place the cash balance changes. The balance itself lives in the store
// (UserPrefs::totalCash); whatever shows it (the HUD's counter) listens to Changed. A payer asks
// Listened() first: with nothing to show the balance (tools, bare scenes) a death pays nothing.
class CashBalance {
public:
    CashBalance() = delete;

    // amount added (negative when spent), where it came from (may be null)
    static inline engine::Event<int, engine::SceneNode*> Changed;

    // The balance rises by `amount`, stored at once, then Changed is raised.
    static void Add(int amount, engine::SceneNode* from);
    static bool Listened() { return Changed.HasListeners(); }
};
