#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box: `size` metres along the node's axes (times its scale), centred at `center`.
class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 value);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 value);

protected:
    Vec3 localCenter() const override { return center_; }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, bool concaveAllowed) const override;
    Vec3 ClosestPointLocal(Vec3 local, Vec3 scale) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;

private:
    Vec3 HalfExtents(Vec3 scale) const;

    Vec3 center_;
    Vec3 size_ = Vec3::one();
};

}  // namespace engine
