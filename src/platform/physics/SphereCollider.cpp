/*
 * Sizes a sphere from its radius and the node's scale. The Bullet shape, the nearest-point query
 * and the world bounds all take their radius from ScaledRadius, so they agree.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/physics/ShapeMath.h"

namespace engine {

void SphereCollider::SetCenter(Vec3 value) {
    if (Rejects(value, "SphereCollider::SetCenter")) return;
    center_ = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    if (Rejects(value, "SphereCollider::SetRadius")) return;
    radius_ = value;
    ShapeChanged();
}

// Signs are dropped and the largest axis wins, keeping the ball round: radius 0.5 at scale (1, -3,
// 2) gives 1.5.
float SphereCollider::ScaledRadius(Vec3 scale) const { return std::fabs(radius_) * ShapeMath::MaxAbs(scale); }

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale, bool) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

Vec3 SphereCollider::ClosestPointLocal(Vec3 local, Vec3 scale) const {
    const float r = ScaledRadius(scale);
    const float d = local.Magnitude();
    // Inside points come back unchanged; this also catches d = 0 before the division.
    if (d <= r) return local;
    return local * (r / d);
}

Bounds SphereCollider::WorldBounds(const ColliderPose& pose) const {
    const float r = ScaledRadius(pose.scale);
    return {pose.position, Vec3(r, r, r)};
}

}  // namespace engine
