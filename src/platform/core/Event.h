#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

// A broadcast slot: listeners are (instance, member) pairs called in subscription order.
// A raise walks the list as it was when the raise began, so listeners added or removed during a
// raise only affect later raises. A listener whose object is gone is skipped and dropped.
//
// A raise is the hot path (the game raises a few events every frame and some per contact), so it
// costs one indirect call per listener: no copy of the list and no type-erased callable. Changes
// made while a raise runs are kept in place instead: an added listener lies past the end the raise
// started with, a removed one is stamped with the newest raise's number and left for raises that
// began before it, and the list is tidied when the outermost raise ends.
template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(T* instance, void (T::*member)(Args...)) {
        Listener l;
        l.instance = instance;
        l.call = &Call<T>;
        l.type = &TypeTag<T>::tag;
        static_assert(sizeof(member) <= sizeof(l.member), "member pointer larger than expected");
        std::memcpy(l.member, &member, sizeof(member));
        if constexpr (std::is_base_of_v<Object, T>) l.alive = instance->AliveToken();
        listeners_.push_back(std::move(l));
    }

    // Removes the last subscription of the same member on the same instance, if any.
    template <class T>
    void Unsubscribe(T* instance, void (T::*member)(Args...)) {
        unsigned char bytes[sizeof(Listener::member)] = {};
        std::memcpy(bytes, &member, sizeof(member));
        for (size_t i = listeners_.size(); i-- > 0;) {
            Listener& l = listeners_[i];
            if (l.removedAt == 0 && l.instance == instance && l.type == &TypeTag<T>::tag &&
                std::memcmp(l.member, bytes, sizeof bytes) == 0) {
                Remove(i);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        const size_t end = listeners_.size();
        if (end == 0) return;
        const uint64_t raise = ++raises_;
        ++depth_;
        for (size_t i = 0; i < end; ++i) {
            // By index: a listener may subscribe another, which can move the list.
            const Listener& l = listeners_[i];
            if (l.removedAt != 0 && l.removedAt < raise) continue;
            if (l.alive && !*l.alive) {
                untidy_ = true;
                continue;
            }
            l.call(l, args...);
        }
        if (--depth_ == 0 && untidy_) Tidy();
    }

    bool HasListeners() const { return ListenerCount() > 0; }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const Listener& l : listeners_) n += l.removedAt == 0 && (!l.alive || *l.alive);
        return n;
    }
    void Clear() {
        if (depth_ == 0) return listeners_.clear();
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].removedAt == 0) Remove(i);
    }

private:
    struct Listener {
        const void* instance = nullptr;
        void (*call)(const Listener&, Args...) = nullptr;
        const void* type = nullptr;  // the instance's class, with `member` naming one of its members
        alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
        std::shared_ptr<bool> alive;  // null for instances that are not world objects
        uint64_t removedAt = 0;       // the newest raise when it was removed during one; 0 while in
    };

    template <class T>
    struct TypeTag {
        static constexpr char tag = 0;
    };

    template <class T>
    static void Call(const Listener& l, Args... args) {
        void (T::*member)(Args...);
        std::memcpy(&member, l.member, sizeof(member));
        (static_cast<T*>(const_cast<void*>(l.instance))->*member)(std::forward<Args>(args)...);
    }

    void Remove(size_t i) {
        if (depth_ == 0) {
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        listeners_[i].removedAt = raises_;
        untidy_ = true;
    }

    void Tidy() const {
        untidy_ = false;
        std::erase_if(listeners_, [](const Listener& l) { return l.removedAt != 0 || (l.alive && !*l.alive); });
    }

    mutable std::vector<Listener> listeners_;
    mutable uint64_t raises_ = 0;
    mutable int depth_ = 0;
    mutable bool untidy_ = false;
};

}  // namespace engine
