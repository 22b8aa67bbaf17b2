#pragma once
#include <limits>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and settings of the running engine's physics (its PhysicsWorld). Layer masks are
// tested against each collider's own object layer. Unless asked, queries pass through
// triggers: the game's rays are for hitting bodies and geometry.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    using Q = QueryTriggerInteraction;

    // The nearest hit along the ray within maxDistance (unlimited by default).
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        Q triggers = Q::UseGlobal);
    // One hit per collider crossed, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    // A ball swept along the ray; hit.distance is how far it travelled, hit.point where it touched.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    // Colliders overlapping the ball.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask = kAllLayers,
                                                Q triggers = Q::UseGlobal);

    static Vec3 gravity();
    static void SetGravity(Vec3 value);  // (0, -9.81, 0) by default
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Pushes nodes moved since the last step into the world now, for queries that cannot wait.
    static void SyncTransforms();
};

}  // namespace engine
