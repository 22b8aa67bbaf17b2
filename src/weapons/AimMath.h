#pragma once
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// The aiming shared by the punch, the slime gun and the freezing hand: the weapon turns from the
// aimed point back toward itself within per-axis limits, and the crosshair sits on the point's
// screen position, never off the screen.
class AimMath {
public:
    struct Limits {
        float minX = -45, maxX = 45, minY = -45, maxY = 45, minZ = -45, maxZ = 45;  // degrees
    };

    // Any angle brought into [-180, 180).
    static float NormalizeAngle(float angle);
    // The world rotation that looks along (weapon - point), each Euler angle normalised and clamped.
    static engine::Quat ClampedLook(engine::Vec3 weapon, engine::Vec3 point, const Limits& limits);
    // The point's screen position through `camera`, x and y kept on the screen; z is its depth.
    static engine::Vec3 CrosshairPoint(const engine::Camera& camera, engine::Vec3 point);
    // Shows the crosshair at a screen point: a canvas element by its anchored position (anchored
    // at the bottom left), any other object by its position.
    static void PlaceCrosshair(engine::GameObject& crosshair, engine::Vec3 screenPoint);
};
