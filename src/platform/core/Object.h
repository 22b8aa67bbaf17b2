#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

// Base of everything the world owns (objects and components). It carries a liveness token so
// that references held elsewhere (Ref<T>, hub listeners, routines, tweens) can tell when the
// thing they point at is gone, instead of dangling.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { Die(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }
    // Grows with every object that dies: pointers all found alive (or gone) when it stood at N
    // are still so while it does, so a pass over many references may check them once.
    static uint64_t Deaths() { return deaths_.load(std::memory_order_relaxed); }

protected:
    void MarkDead() { Die(); }

private:
    void Die() {
        *alive_ = false;
        deaths_.fetch_add(1, std::memory_order_relaxed);
    }

    std::shared_ptr<bool> alive_;
    static inline std::atomic<uint64_t> deaths_{0};
};

}  // namespace engine
