/*
 * Both methods walk ForEachSlot, so a slot left out of that list is neither cleared nor counted.
 */
#include "common/EventManager.h"

void EventManager::ClearAll() {
    ForEachSlot([](std::string_view, auto& slot) { slot.Clear(); });
}

size_t EventManager::TotalListenerCount() {
    size_t total = 0;
    ForEachSlot([&total](std::string_view, const auto& slot) { total += slot.ListenerCount(); });
    return total;
}
