#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/MemberKey.h"
#include "platform/core/Object.h"

namespace engine {

// A list of click handlers (a button's onClick). Handlers run in the order they were added.
// Invoke walks the list as it was when it began: handlers added or removed by a handler only
// affect later invokes. A handler whose owner (the instance of a member, or the owner given with
// a function) has been destroyed is skipped and dropped.
class UiEvent {
public:
    using ListenerId = uint64_t;  // never 0

    ListenerId AddListener(std::function<void()> call, const Object* owner = nullptr);
    template <class T>
    ListenerId AddListener(T* instance, void (T::*member)()) {
        return Add(
            MemberKey::Of(instance, member), [instance, member] { (instance->*member)(); }, OwnerOf(instance));
    }

    bool RemoveListener(ListenerId id);  // false when no such handler is listed
    // Removes every listing of that member on that instance; returns how many were removed.
    template <class T>
    int RemoveListener(T* instance, void (T::*member)()) {
        return RemoveKey(MemberKey::Of(instance, member));
    }
    void RemoveAllListeners();

    void Invoke();
    size_t ListenerCount() const;

private:
    struct Listener {
        ListenerId id;
        MemberKey key;  // empty for plain functions
        std::function<void()> call;
        std::shared_ptr<bool> alive;  // null: no owner to outlive
    };
    using List = std::vector<Listener>;

    template <class T>
    static const Object* OwnerOf(T* instance) {
        if constexpr (std::is_base_of_v<Object, T>) return instance;
        else return nullptr;
    }
    ListenerId Add(MemberKey key, std::function<void()> call, const Object* owner);
    int RemoveKey(const MemberKey& key);
    List& Mutable();

    std::shared_ptr<List> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
