/*
 * Swings a pointer between two angles along a cosine, moving its marker with it.
 */
#include "ui/PointerSwing.h"

#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/ui/RectNode.h"

float PointerSwing::Angle() const {
    const float z = std::fmod(transform().localEulerAngles().z, 360.0f);
    // fmod keeps the sign, so -20 becomes 340.
    return z < 0 ? z + 360.0f : z;
}

void PointerSwing::SetAngle(float degrees) {
    transform().SetLocalEulerAngles({0, 0, degrees});
    if (marker) {
        const float a = degrees * 3.14159265f / 180.0f;
        marker->SetAnchoredPosition({std::cos(a) * radius, std::sin(a) * radius});
    }
}

void PointerSwing::Update() {
    elapsed_ += engine::Time::deltaTime();
    // Eases at both ends: with the defaults, 0 s gives -20 degrees, 0.4 s gives 100 and 0.8 s
    // gives 220.
    const float phase = 0.5f - 0.5f * std::cos(elapsed_ * 6.2831853f / period);
    SetAngle(minAngle + (maxAngle - minAngle) * phase);
}
