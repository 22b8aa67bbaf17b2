/*
 * Turns a capsule's radius, whole height, axis and node scale into a Bullet shape, nearest points
 * and world boxes. All three go through ScaledRadius and HalfSegment, so they agree on the
 * geometry. The setters check a value before storing it and then mark the shape for rebuilding.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ShapeMath.h"

namespace engine {

void CapsuleCollider::SetCenter(Vec3 value) {
    if (Rejects(value, "CapsuleCollider::SetCenter")) return;
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (Rejects(value, "CapsuleCollider::SetRadius")) return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (Rejects(value, "CapsuleCollider::SetHeight")) return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider::SetDirection on '" + gameObject().name + "': axis " + std::to_string(axis) +
                   " is not 0 (x), 1 (y) or 2 (z); keeping " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

// Caps must stay round, so the radius takes the larger scale of the two axes across the capsule:
// direction 1, radius 0.5 and scale (2, 1, 3) give 1.5. Signs are dropped, so a mirrored node gets
// the same size.
float CapsuleCollider::ScaledRadius(Vec3 scale) const {
    const Vec3 s = ShapeMath::Abs(scale);
    const float across =
        direction_ == 0 ? std::max(s.y, s.z) : (direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    return std::fabs(radius_) * across;
}

// Height 2 and radius 0.5 at unit scale give 1 - 0.5 = 0.5. When the caps alone are longer than
// the height, the result is 0 and the capsule becomes a sphere.
float CapsuleCollider::HalfSegment(Vec3 scale) const {
    const float length = std::fabs(height_) * std::fabs(scale[direction_]);
    return std::max(0.0f, length * 0.5f - ScaledRadius(scale));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale, bool) const {
    const float r = ScaledRadius(scale);
    // Bullet's capsule height runs between the cap centres and leaves the caps out.
    const float segment = 2.0f * HalfSegment(scale);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, segment);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, segment);
    return std::make_unique<btCapsuleShape>(r, segment);
}

Vec3 CapsuleCollider::ClosestPointLocal(Vec3 local, Vec3 scale) const {
    const Vec3 axis = ShapeMath::Axis(direction_) * HalfSegment(scale);
    const Vec3 spine = ShapeMath::ClosestOnSegment(local, -axis, axis);
    const Vec3 out = local - spine;
    const float r = ScaledRadius(scale);
    const float d = out.Magnitude();
    // Also catches d = 0, so the division below never has a zero divisor.
    if (d <= r) return local;
    return spine + out * (r / d);
}

Bounds CapsuleCollider::WorldBounds(const ColliderPose& pose) const {
    const float r = ScaledRadius(pose.scale);
    const Vec3 tip = pose.rotation * (ShapeMath::Axis(direction_) * HalfSegment(pose.scale));
    // The two cap centres mirror each other about the position, so one absolute tip plus the
    // radius gives the half size.
    return {pose.position, ShapeMath::Abs(tip) + Vec3(r, r, r)};
}

}  // namespace engine
