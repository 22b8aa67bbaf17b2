#pragma once
#include <cstdint>

#include "platform/core/Object.h"

namespace engine {

// Where a holder of many references stood on Object::Deaths() when it last checked them all:
// while the count still stands there, every reference it found alive is alive and every one it
// found gone is gone, so a pass over them may read the plain pointers it kept.
class DeathsSeen {
public:
    bool current() const { return seen_ == Object::Deaths(); }
    void Checked() { seen_ = Object::Deaths(); }
    void Forget() { seen_ = kNever; }  // the references themselves changed: check them again

private:
    static constexpr uint64_t kNever = ~uint64_t{0};
    uint64_t seen_ = kNever;
};

}  // namespace engine
