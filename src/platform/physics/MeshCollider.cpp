/*
 * Checks and stores a triangle mesh, then turns it into Bullet shapes and answers closest-point
 * and bounds requests from the same vertices. SetMesh swaps the data in only once it has passed
 * the checks and drops the cached triangle tree, which MakeShape builds again when a concave shape
 * is next asked for. Vertices are kept unscaled, and the scale comes in with each call. Closest
 * points are found in the scaled local frame, by GJK against the hull when convex and triangle by
 * triangle otherwise.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeMath.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    const std::string where = "MeshCollider::SetMesh on '" + gameObject().name + "': ";
    // These checks run before anything is stored, so a refused mesh leaves the old one whole. Two
    // empty lists pass (0 % 3 is 0) and clear the mesh, after which HasShape is false.
    if (triangles.size() % 3 != 0) {
        Log::Error(where + std::to_string(triangles.size()) +
                   " triangle indices are not whole triangles; mesh not changed");
        return false;
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Log::Error(where + "vertex " + std::to_string(i) + " " + v.ToString() + " is not finite; mesh not changed");
            return false;
        }
    }
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= count) {
            Log::Error(where + "triangle index " + std::to_string(triangles[i]) + " at position " + std::to_string(i) +
                       " is outside the " + std::to_string(count) + " vertices; mesh not changed");
            return false;
        }
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // The tree holds a raw pointer to triangleMesh_, so it has to be destroyed first.
    tree_.reset();
    triangleMesh_.reset();
    ShapeChanged();
    return true;
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

// A hull needs nothing but points, so a convex collider has a shape even with an empty triangle
// list.
bool MeshCollider::HasShape() const { return convex_ ? !vertices_.empty() : !triangles_.empty(); }

std::unique_ptr<btCollisionShape> MeshCollider::MakeHull(Vec3 scale, float margin) const {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point; the single recalcLocalAabb below
    // covers them together.
    for (const Vec3& v : vertices_) hull->addPoint(ToBt(Vec3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(margin);
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vec3 scale, bool concaveAllowed) const {
    // A non-convex mesh also ends up here when the caller cannot take a concave shape, as for a
    // dynamic body. optimizeConvexHull replaces the points with those of the computed hull, so the
    // bounds are worked out again after it.
    if (convex_ || !concaveAllowed) {
        auto hull = MakeHull(scale, 0.01f);
        auto* points = static_cast<btConvexHullShape*>(hull.get());
        points->optimizeConvexHull();
        points->recalcLocalAabb();
        return hull;
    }
    if (!tree_) {
        triangleMesh_ = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
            triangleMesh_->addTriangle(ToBt(vertices_[static_cast<size_t>(triangles_[i])]),
                                       ToBt(vertices_[static_cast<size_t>(triangles_[i + 1])]),
                                       ToBt(vertices_[static_cast<size_t>(triangles_[i + 2])]));
        }
        tree_ = std::make_unique<btBvhTriangleMeshShape>(triangleMesh_.get(), true);
    }
    // The scaled shape refers to tree_ without owning it, so tree_ must outlive it.
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), ToBt(scale));
}

Vec3 MeshCollider::ClosestPointLocal(Vec3 local, Vec3 scale) const {
    if (vertices_.empty()) return local;
    return convex_ ? ClosestOnHull(local, scale) : ClosestOnSurface(local, scale);
}

Vec3 MeshCollider::ClosestOnHull(Vec3 local, Vec3 scale) const {
    // With no margin on the hull and a sphere of radius 0, GJK measures from the bare point to the
    // hull itself.
    auto hull = MakeHull(scale, 0);
    btSphereShape point(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(static_cast<btConvexShape*>(hull.get()), &point, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformB.setIdentity();
    input.m_transformB.setOrigin(ToBt(local));
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // No result, or a distance of about zero or less, means the point is inside or touching, and
    // it is its own closest point.
    if (!out.m_hasResult || out.m_distance <= 1e-5f) return local;
    // Bullet reports the point on B, the query point, and a normal from B towards the hull. For a
    // face at x = 1 and a query at x = 3, the distance is 2 and the normal is -x, giving x = 3 - 2
    // = 1.
    return ToVec3(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
}

Vec3 MeshCollider::ClosestOnSurface(Vec3 local, Vec3 scale) const {
    Vec3 best = local;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const Vec3 a = Vec3::Scale(vertices_[static_cast<size_t>(triangles_[i])], scale);
        const Vec3 b = Vec3::Scale(vertices_[static_cast<size_t>(triangles_[i + 1])], scale);
        const Vec3 c = Vec3::Scale(vertices_[static_cast<size_t>(triangles_[i + 2])], scale);
        const Vec3 q = ShapeMath::ClosestOnTriangle(local, a, b, c);
        const float d = (q - local).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    // The distance is squared, so 1e-12 stands for 1e-6 units. With no triangles it stays infinite
    // and best is still the query point.
    return bestDistance <= 1e-12f ? local : best;
}

Bounds MeshCollider::WorldBounds(const ColliderPose& pose) const {
    if (vertices_.empty()) return {pose.position, Vec3::zero()};
    // The box starts at a real vertex; starting at the origin would stretch it there for a mesh
    // that lies elsewhere.
    const Vec3 first = pose.position + pose.rotation * Vec3::Scale(vertices_.front(), pose.scale);
    Bounds box{first, Vec3::zero()};
    for (const Vec3& v : vertices_) box.Encapsulate(pose.position + pose.rotation * Vec3::Scale(v, pose.scale));
    return box;
}

}  // namespace engine
