#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A ball of `radius` (times the node's largest scale axis), centred at `center`.
class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    Vec3 localCenter() const override { return center_; }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, bool concaveAllowed) const override;
    Vec3 ClosestPointLocal(Vec3 local, Vec3 scale) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;

private:
    float ScaledRadius(Vec3 scale) const;

    Vec3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
