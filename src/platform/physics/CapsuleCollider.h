#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A capsule along one of the node's axes (`direction` 0 x, 1 y, 2 z): `height` is its whole
// length, caps included, and `radius` that of its caps; both take the node's scale.
class CapsuleCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    // Anything but 0, 1 or 2 logs one error and keeps the current axis.
    void SetDirection(int axis);

protected:
    Vec3 localCenter() const override { return center_; }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, bool concaveAllowed) const override;
    Vec3 ClosestPointLocal(Vec3 local, Vec3 scale) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;

private:
    float ScaledRadius(Vec3 scale) const;
    // Half the distance between the caps' centres.
    float HalfSegment(Vec3 scale) const;

    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
