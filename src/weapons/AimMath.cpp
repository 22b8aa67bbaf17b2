/*
 * Holds the stateless geometry behind aiming: one half turns a target point into a limited weapon
 * rotation, the other into a crosshair position on the screen.
 */
#include "weapons/AimMath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectNode.h"

using engine::Quat;
using engine::Vec3;

// For 350: 530 mod 360 is 170, less 180 gives -10. An input of 180 comes out as -180.
float AimMath::NormalizeAngle(float angle) {
    float a = std::fmod(angle + 180.0f, 360.0f);
    // fmod keeps the sign of its first operand: -190 leaves -10 here, becomes 350 and ends as 170.
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

Quat AimMath::ClampedLook(Vec3 weapon, Vec3 point, const Limits& limits) {
    const Vec3 e = Quat::LookRotation(weapon - point).EulerAngles();
    // Normalising must come before clamping: 350 means -10 and passes limits of ±45, but clamped
    // directly it would jump to 45.
    const float x = std::clamp(NormalizeAngle(e.x), limits.minX, limits.maxX);
    const float y = std::clamp(NormalizeAngle(e.y), limits.minY, limits.maxY);
    const float z = std::clamp(NormalizeAngle(e.z), limits.minZ, limits.maxZ);
    return Quat::Euler(x, y, z);
}

Vec3 AimMath::CrosshairPoint(const engine::Camera& camera, Vec3 point) {
    const Vec3 screen = camera.WorldToScreenPoint(point);
    return {std::clamp(screen.x, 0.0f, static_cast<float>(engine::Screen::width())),
            std::clamp(screen.y, 0.0f, static_cast<float>(engine::Screen::height())), screen.z};
}

void AimMath::PlaceCrosshair(engine::GameObject& crosshair, Vec3 screenPoint) {
    crosshair.SetActive(true);
    if (auto* rect = crosshair.GetComponent<engine::RectNode>()) {
        // Pixels are divided by the node's scale, so x = 600 at scale 2 becomes 300. A zero scale
        // keeps the pixel value to avoid dividing by zero.
        const engine::Vec2 scale = engine::RectNode::NodeScale(crosshair);
        rect->SetAnchoredPosition({scale.x != 0 ? screenPoint.x / scale.x : screenPoint.x,
                                   scale.y != 0 ? screenPoint.y / scale.y : screenPoint.y});
        return;
    }
    crosshair.transform().SetPosition(screenPoint);
}
