/*
 * Pairs a raw pointer with its target's shared liveness token and tests that token on each access,
 * so a Ref notices the target's end but does not keep it alive.
 */
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

// A reference to an object or component that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), alive_(target ? AsObject(target)->AliveToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    // Gives null for a dead target, so test the Ref before using -> or *.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

private:
    // This upcast needs T complete, but just where a Ref is built from a pointer.
    static const Object* AsObject(const T* target) { return static_cast<const Object*>(target); }

    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return a.get() == b.get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}

}  // namespace engine
