#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/MemberKey.h"
#include "platform/core/Object.h"

namespace engine {

// A broadcast slot: listeners are (instance, member) pairs called in subscription order.
// A raise walks the list as it was when the raise began, so listeners added or removed during a
// raise only affect later raises. A listener whose object is gone is skipped and dropped.
template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(T* instance, void (T::*member)(Args...)) {
        Listener l{MemberKey::Of(instance, member),
                   [instance, member](Args... args) { (instance->*member)(args...); },
                   TokenOf(instance)};
        Mutable().push_back(std::move(l));
    }

    // Removes the last subscription of the same member on the same instance, if any.
    template <class T>
    void Unsubscribe(T* instance, void (T::*member)(Args...)) {
        RemoveLast(MemberKey::Of(instance, member));
    }

    void Raise(Args... args) const {
        if (!listeners_ || listeners_->empty()) return;
        auto snapshot = listeners_;  // shared; a change during the raise copies the list
        bool sawDead = false;
        for (const Listener& l : *snapshot) {
            if (l.alive && !*l.alive) {
                sawDead = true;
                continue;
            }
            l.call(args...);
        }
        if (sawDead) const_cast<Event*>(this)->DropDead();
    }

    bool HasListeners() const { return ListenerCount() > 0; }
    size_t ListenerCount() const {
        if (!listeners_) return 0;
        size_t n = 0;
        for (const Listener& l : *listeners_) n += !l.alive || *l.alive;
        return n;
    }
    void Clear() { listeners_.reset(); }

private:
    struct Listener {
        MemberKey key;
        std::function<void(Args...)> call;
        std::shared_ptr<bool> alive;  // null for instances that are not world objects
    };
    using List = std::vector<Listener>;

    template <class T>
    static std::shared_ptr<bool> TokenOf(T* instance) {
        if constexpr (std::is_base_of_v<Object, T>) return instance->AliveToken();
        else return nullptr;
    }

    List& Mutable() {
        if (!listeners_) listeners_ = std::make_shared<List>();
        else if (listeners_.use_count() > 1) listeners_ = std::make_shared<List>(*listeners_);
        return *listeners_;
    }

    void RemoveLast(const MemberKey& key) {
        if (!listeners_) return;
        for (size_t i = listeners_->size(); i-- > 0;) {
            if ((*listeners_)[i].key == key) {
                List& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void DropDead() {
        List& list = Mutable();
        std::erase_if(list, [](const Listener& l) { return l.alive && !*l.alive; });
    }

    std::shared_ptr<List> listeners_;
};

}  // namespace engine
