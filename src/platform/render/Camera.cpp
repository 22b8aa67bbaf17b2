/*
 * Converts between world points, view space and screen pixels, for perspective and orthographic
 * views. The way to the screen runs through the view and projection matrices; the way back
 * rebuilds the view-space point from pixel and depth in ScreenToView, then applies the node's
 * transform. Matrices are worked out at each call from the node, the public fields and the Screen
 * size, so a change to any of them needs no refresh.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"

namespace engine {

namespace {

Matrix4x4 Orthographic(float halfHeight, float aspect, float near, float far) {
    Matrix4x4 r = Matrix4x4::Identity();
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes;
    // identity is returned instead of dividing by them.
    if (!(halfHeight > 0) || !(aspect > 0) || !(far > near)) return r;
    r(0, 0) = 1.0f / (halfHeight * aspect);
    r(1, 1) = 1.0f / halfHeight;
    // With the offset below, this maps depth linearly: near 0 and far 10 give 0.2 × z − 1, so 0
    // lands on −1 and 10 on +1.
    r(2, 2) = 2.0f / (far - near);
    r(2, 3) = -(far + near) / (far - near);
    return r;
}

}  // namespace

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale is fixed at one, so a scaled node does not stretch the view and depth stays in world
    // units.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vec3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) return Orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ScreenToView(Vec3 s) const {
    // Maps the screen's width to −1..1: pixel 600 of 800 gives 2 × 600 / 800 − 1 = 0.5.
    const float ndcX = 2.0f * s.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ndcY = 2.0f * s.y / static_cast<float>(pixelHeight()) - 1.0f;
    // Half the view's height at the point's depth (an orthographic view is the same at every depth).
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * s.z;
    return {ndcX * halfHeight * aspect(), ndcY * halfHeight, s.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    return cameraToWorldMatrix().MultiplyPoint3x4(ScreenToView(screenPoint));
}

Ray Camera::ScreenPointToRay(Vec3 screenPoint) const {
    // The near plane's depth replaces the caller's z: at depth 0 a perspective view has no height,
    // so every pixel would fall on the camera itself and leave the ray without a direction.
    const Vec3 onNear = ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearClipPlane});
    // Orthographic rays are parallel, so they differ only in origin.
    if (orthographic) return {onNear, transform().forward()};
    return {onNear, (onNear - transform().position()).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    const Vec3 ndc = projectionMatrix().MultiplyPoint(view);
    // Returns view depth, not the projected z, so that the result can be passed straight to
    // ScreenToWorldPoint.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (Camera* c : engine->world().FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

}  // namespace engine
