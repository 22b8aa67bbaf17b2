#pragma once
#include "platform/core/Component.h"

namespace demo {

// Sways its node about z, as a skinned column's upper bone does in the demo.
class Swayer : public engine::Behaviour {
public:
    float amplitudeDegrees = 35;
    float periodSeconds = 2;
    void Update() override;
};

}  // namespace demo
