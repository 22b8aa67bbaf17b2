#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {

// A view into the world from its node: it looks down the node's +z with the node's up as up,
// and fills the whole Screen. Screen points are pixels from the bottom-left corner; their z is
// depth, the distance in front of the camera along its forward axis (world units).
class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    Matrix4x4 worldToCameraMatrix() const;  // view matrix (no axis flip: the camera looks down +z)
    Matrix4x4 projectionMatrix() const;     // to OpenGL clip space, near → -1, far → +1

    // Ray from the near plane through the screen point (z ignored), direction unit length.
    Ray ScreenPointToRay(Vec3 screenPoint) const;
    Ray ScreenPointToRay(Vec2 screenPoint) const { return ScreenPointToRay(Vec3{screenPoint.x, screenPoint.y, 0}); }
    // x, y in pixels; z the depth of the point in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    // The world point at pixel (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

    // The first enabled camera, in creation order, on an active object tagged "MainCamera";
    // null when there is none.
    static Camera* main();

private:
    Vec3 ScreenToView(Vec3 screenPoint) const;
    Matrix4x4 cameraToWorldMatrix() const;
};

}  // namespace engine
