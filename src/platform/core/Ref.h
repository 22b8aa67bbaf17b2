#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

// A reference to an object or component that reads as null once its target is destroyed. T may
// also be an interface that components implement: the target is then found as the object it is.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), alive_(AliveOf(target)) {}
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
    // An interface implemented by something that is no engine object has no lifetime to follow:
    // such a Ref reads as null rather than point at something it cannot watch.
    static std::shared_ptr<bool> AliveOf(const T* target) {
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(target)->AliveToken();
        else {
            static_assert(std::is_polymorphic_v<T>, "a Ref to an interface needs a polymorphic interface");
            const Object* object = dynamic_cast<const Object*>(target);
            assert(object && "a Ref's target is not an engine object");
            return object ? object->AliveToken() : nullptr;
        }
    }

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
