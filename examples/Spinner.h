#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace demo {

// Turns its object about an axis, so a still window still shows that frames go by.
class Spinner : public engine::Behaviour {
public:
    engine::Vec3 degreesPerSecond{0, 45, 0};
    void Update() override;
};

}  // namespace demo
