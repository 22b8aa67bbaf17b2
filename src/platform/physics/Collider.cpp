/*
 * Links a collider to the physics world and caches its Bullet shape. Changes are not applied to
 * Bullet here: they mark the collider dirty with the world, and EnsureShape rebuilds the shape
 * when it is next asked for. Bounds and nearest points come from the node's current pose and the
 * subclass's geometry, so they do not wait for that rebuild.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

uint32_t nextColliderId = 1;

}  // namespace

Collider::Collider() : id_(nextColliderId++) {}

Collider::~Collider() {
    // Null until the first OnEnable, so a collider that was never enabled has nothing to report.
    if (physics_) physics_->impl().ColliderGone(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    // A collider neither placed nor queued needs no mark, since OnEnable makes one anyway.
    if (physics_ && (placedIn_ || queued_)) physics_->impl().MarkColliderDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A placed collider answers from the cached body; one not placed yet has the world find it.
    if (placedIn_ || !physics_) return attached_;
    return physics_->impl().FindBody(*this);
}

ColliderPose Collider::WorldPose() const {
    const SceneNode& node = transform();
    return {node.TransformPoint(localCenter()), node.rotation(), node.lossyScale()};
}

Bounds Collider::bounds() const { return WorldBounds(WorldPose()); }

Vec3 Collider::ClosestPoint(Vec3 point) const {
    const ColliderPose pose = WorldPose();
    // Undoes position and rotation only. Scale is passed on to ClosestPointLocal, so distances
    // stay in world units.
    const Vec3 local = pose.rotation.Inverse() * (point - pose.position);
    const Vec3 nearest = ClosestPointLocal(local, pose.scale);
    if (nearest == local) return point;  // inside: exactly the point given, not a round trip of it
    return pose.position + pose.rotation * nearest;
}

void Collider::OnEnable() {
    physics_ = &world().engine().GetSystem<PhysicsWorld>();
    physics_->impl().MarkColliderDirty(*this);
}

void Collider::OnDisable() {
    // The pointer is kept after disabling, so the destructor can still tell the world.
    if (physics_) physics_->impl().MarkColliderDirty(*this);
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (physics_ && (placedIn_ || queued_)) physics_->impl().MarkColliderDirty(*this);
}

bool Collider::Rejects(float value, const char* setter) const {
    // Stops NaN and both infinities; negative numbers pass.
    if (std::isfinite(value)) return false;
    Log::Error(std::string(setter) + " on '" + gameObject().name + "': " + std::to_string(value) +
               " is not a finite number; kept the previous value");
    return true;
}

bool Collider::Rejects(Vec3 value, const char* setter) const {
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return false;
    Log::Error(std::string(setter) + " on '" + gameObject().name + "': " + value.ToString() +
               " is not a finite vector; kept the previous value");
    return true;
}

btCollisionShape* Collider::EnsureShape(Vec3 scale, bool concaveAllowed) {
    const bool concave = concaveAllowed && IsConcave();
    // With unchanged inputs the same pointer comes back. A rebuild destroys the old shape, so
    // whatever still holds its pointer must be given the new one.
    if (!shape_ || shapeDirty_ || scale != shapeScale_ || concave != shapeConcave_) {
        shape_ = MakeShape(scale, concaveAllowed);
        shapeScale_ = scale;
        shapeConcave_ = concave;
        shapeDirty_ = false;
    }
    return shape_.get();
}

}  // namespace engine
