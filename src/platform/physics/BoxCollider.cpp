/*
 * Box collider that derives its Bullet shape, closest point and world bounds from one stored
 * centre and size. Setters check a value before storing it and call ShapeChanged afterwards, so a
 * rejected value changes nothing. Scale enters through HalfExtents, which keeps the three results
 * in agreement.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeMath.h"

namespace engine {

void BoxCollider::SetCenter(Vec3 value) {
    if (Rejects(value, "BoxCollider::SetCenter")) return;
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 value) {
    if (Rejects(value, "BoxCollider::SetSize")) return;
    size_ = value;
    ShapeChanged();
}

// Taking absolute values keeps mirrored scales usable: size 2 with scale -3 gives half extent 3.
// std::clamp below needs this, as its low bound must not exceed its high one.
Vec3 BoxCollider::HalfExtents(Vec3 scale) const { return ShapeMath::Abs(Vec3::Scale(size_, scale)) * 0.5f; }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale, bool) const {
    const Vec3 half = HalfExtents(scale);
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps a box's margin inside its faces; a thin box needs a thinner one.
    const float thinnest = std::min({half.x, half.y, half.z});
    // A thinnest half extent of 0.05 gives margin 0.01; from 0.2 upward the 0.04 cap applies.
    box->setMargin(std::min(0.04f, 0.2f * thinnest));
    return box;
}

Vec3 BoxCollider::ClosestPointLocal(Vec3 local, Vec3 scale) const {
    const Vec3 half = HalfExtents(scale);
    // Clamping each axis moves only coordinates beyond a face, so a point inside is its own
    // closest point.
    const Vec3 clamped{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                       std::clamp(local.z, -half.z, half.z)};
    return clamped == local ? local : clamped;
}

Bounds BoxCollider::WorldBounds(const ColliderPose& pose) const {
    return ShapeMath::RotatedBox(pose.position, pose.rotation, HalfExtents(pose.scale));
}

}  // namespace engine
