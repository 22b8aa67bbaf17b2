#pragma once
#include <memory>

namespace engine {

// Base of everything the world owns (objects and components). It carries a liveness token so
// that references held elsewhere (Ref<T>, hub listeners, routines, tweens) can tell when the
// thing they point at is gone, instead of dangling.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

protected:
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
