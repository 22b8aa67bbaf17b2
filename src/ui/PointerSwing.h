#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class RectNode;
}

// The level-complete wheel's swinging pointer: turns its node's local rotation about the screen
// axis back and forth between two angles (degrees), and, since the canvas draws rects without
// rotation, places `marker` on the wheel's arc at that angle (0 to the right, 90 up) so a player
// sees where the pointer stands. Stopping it (disabling) leaves the pointer where it is.
class PointerSwing : public engine::Behaviour {
public:
    float minAngle = -20;  // degrees
    float maxAngle = 220;  // degrees
    float period = 1.6f;   // seconds for a swing there and back
    float radius = 230;    // canvas units from the node's pivot to the marker
    engine::Ref<engine::RectNode> marker;

    // The pointer's angle as the wheel reads it, in [0, 360).
    float Angle() const;
    void SetAngle(float degrees);

    void Update() override;

private:
    float elapsed_ = 0;
};
