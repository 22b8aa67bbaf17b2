#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

// A manager there is one of for the whole run: the first to wake registers in `instance` and
// keeps its object across scene loads; a later copy (a scene loaded again brings one) destroys
// its own object. Returns whether `self` is the one.
template <class T>
bool KeepSingleInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        self.world().Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    self.world().DontDestroyOnLoad(&self.gameObject());
    return true;
}

// The registration goes with the one instance, never with a copy that destroyed itself.
template <class T>
void ForgetSingleInstance(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}

}  // namespace engine
