#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace demo {

// While the pointer is held, a stick runs from this object to the world point under the pointer
// at the object's depth: what a drag shows in the game. Hidden otherwise.
class PointerStick : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> stick;  // has the LineRenderer
    void Update() override;
};

}  // namespace demo
