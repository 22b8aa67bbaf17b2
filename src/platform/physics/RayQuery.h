#pragma once
// Engine-internal: rays, sweeps and overlaps against the Bullet world.
#include <btBulletCollisionCommon.h>

#include <optional>
#include <vector>

#include "platform/math/Vec3.h"

namespace engine {

class Collider;

struct QueryFilter {
    int layerMask;  // tested against each collider's own object layer
    bool hitTriggers;
};

struct QueryHit {
    Collider* collider;
    float fraction;  // along the cast, 0..1
    Vec3 point;      // world; for rays derive it from the fraction instead
    Vec3 normal;     // world, unit
};

// Queries over the world's current object poses; bodies that do not detect collisions are
// never found.
class RayQuery {
public:
    explicit RayQuery(btCollisionWorld& world) : world_(world) {}

    std::optional<QueryHit> Closest(const btVector3& from, const btVector3& to, const QueryFilter& filter) const;
    // Nearest hit of every collider the ray crosses, in no particular order.
    std::vector<QueryHit> All(const btVector3& from, const btVector3& to, const QueryFilter& filter) const;
    std::optional<QueryHit> SphereSweep(float radius, const btVector3& from, const btVector3& to,
                                        const QueryFilter& filter) const;
    std::vector<Collider*> OverlapSphere(const btVector3& centre, float radius, const QueryFilter& filter) const;

    static bool Accepts(const btCollisionObject* object, const QueryFilter& filter);
    static Collider* Find(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* part,
                          const QueryFilter& filter);

private:
    btCollisionWorld& world_;
};

}  // namespace engine
