#pragma once
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleMesh;

namespace engine {

// A shape from a triangle list in the node's local space (times its scale). A convex mesh
// collider uses the hull of the vertices and can ride on any body; a non-convex one is exact
// but only for static geometry and kinematic bodies (on a dynamic body it logs one warning and
// uses the hull). ClosestPoint on a non-convex mesh gives the nearest point of its surface.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Replaces the mesh: three indices per triangle into `vertices`. A list that is not whole
    // triangles or names a vertex that does not exist logs one error and leaves the mesh as it
    // was; returns whether the mesh was taken.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    bool convex() const { return convex_; }
    void SetConvex(bool value);

protected:
    Vec3 localCenter() const override { return Vec3::zero(); }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, bool concaveAllowed) const override;
    Vec3 ClosestPointLocal(Vec3 local, Vec3 scale) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;
    bool HasShape() const override;
    bool IsConcave() const override { return !convex_; }

private:
    std::unique_ptr<btCollisionShape> MakeHull(Vec3 scale, float margin) const;
    Vec3 ClosestOnHull(Vec3 local, Vec3 scale) const;
    Vec3 ClosestOnSurface(Vec3 local, Vec3 scale) const;

    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
    // The unscaled triangle tree, built once per mesh and shared by every scaled shape.
    mutable std::unique_ptr<btTriangleMesh> triangleMesh_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace engine
