/*
 * Keeps click handlers in a copy-on-write list. Invoke holds a second reference while it walks, so
 * Mutable gives any change made meanwhile its own copy.
 */
#include "platform/ui/UiEvent.h"

#include <algorithm>

namespace engine {

UiEvent::ListenerId UiEvent::AddListener(std::function<void()> call, const Object* owner) {
    return Add(MemberKey{}, std::move(call), owner);
}

UiEvent::ListenerId UiEvent::Add(MemberKey key, std::function<void()> call, const Object* owner) {
    // Ids only count up, so an old id cannot remove a later handler.
    const ListenerId id = nextId_++;
    Mutable().push_back({id, key, std::move(call), owner ? owner->AliveToken() : nullptr});
    return id;
}

bool UiEvent::RemoveListener(ListenerId id) {
    if (!listeners_) return false;
    List& list = Mutable();
    return std::erase_if(list, [id](const Listener& l) { return l.id == id; }) > 0;
}

int UiEvent::RemoveKey(const MemberKey& key) {
    if (!listeners_) return 0;
    List& list = Mutable();
    // Plain functions have an empty key; the instance test keeps an empty key from matching them.
    return static_cast<int>(std::erase_if(list, [&key](const Listener& l) { return l.key.instance && l.key == key; }));
}

void UiEvent::RemoveAllListeners() { listeners_.reset(); }

void UiEvent::Invoke() {
    if (!listeners_) return;
    const auto snapshot = listeners_;  // a change made by a handler copies the list first
    bool sawDead = false;
    for (const Listener& l : *snapshot) {
        // Checked just before each call, so an owner destroyed by an earlier handler in this walk
        // is skipped too.
        if (l.alive && !*l.alive) {
            sawDead = true;
            continue;
        }
        if (l.call) l.call();
    }
    // A handler may have called RemoveAllListeners, leaving no list to clean.
    if (sawDead && listeners_) {
        std::erase_if(Mutable(), [](const Listener& l) { return l.alive && !*l.alive; });
    }
}

size_t UiEvent::ListenerCount() const {
    if (!listeners_) return 0;
    return static_cast<size_t>(
        std::count_if(listeners_->begin(), listeners_->end(), [](const Listener& l) { return !l.alive || *l.alive; }));
}

UiEvent::List& UiEvent::Mutable() {
    if (!listeners_) listeners_ = std::make_shared<List>();
    else if (listeners_.use_count() > 1) listeners_ = std::make_shared<List>(*listeners_);
    return *listeners_;
}

}  // namespace engine
