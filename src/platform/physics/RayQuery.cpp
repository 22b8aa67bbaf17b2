/*
 * Answers ray, sweep and overlap questions by handing Bullet short-lived callback objects and
 * reading back what they gathered. Filtering has two stages: Accepts turns down whole objects
 * before their shapes are tested, then Find maps a reported hit to one collider and checks that
 * collider's layer. The split is needed because one body can carry several colliders on different
 * layers. Both stages read the object's user pointer, which must hold a PhysicsObject or null.
 */
#include "platform/physics/RayQuery.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsObject.h"

namespace engine {
namespace {

// Some Bullet shape tests report normals in the object's own frame; those are turned by its
// rotation alone, since a normal is a direction and must not be translated.
Vec3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return ToVec3(n).Normalized();
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayQuery::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        Collider* c = RayQuery::Find(r.m_collisionObject, r.m_localShapeInfo, filter);
        // Returning the fraction unchanged makes a filtered-out collider transparent: the ray goes
        // on and can still find what lies behind it.
        if (!c) return m_closestHitFraction;
        // Bullet drops hits that are not nearer than this fraction, so after shrinking it the last
        // accepted hit is the nearest. A hit at 0.7 is replaced by a later one at 0.4; in the
        // other order 0.7 is not reported.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = QueryHit{c,
                       static_cast<float>(r.m_hitFraction),
                       {},
                       WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace)};
        return r.m_hitFraction;
    }
    QueryFilter filter;
    std::optional<QueryHit> hit;
};

struct AllRays : btCollisionWorld::RayResultCallback {
    explicit AllRays(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayQuery::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        Collider* c = RayQuery::Find(r.m_collisionObject, r.m_localShapeInfo, filter);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const auto fraction = static_cast<float>(r.m_hitFraction);
        // One collider can be reported more than once, as a mesh can. If the ray crosses it at 0.3
        // and 0.6, the hit at 0.3 is kept whichever comes first.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const QueryHit& h) { return h.collider == c; });
        const QueryHit hit{c, fraction, {}, WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace)};
        if (same == hits.end()) hits.push_back(hit);
        else if (fraction < same->fraction) *same = hit;
        // The limit is never lowered here, so colliders farther along the ray keep being reported.
        return m_closestHitFraction;
    }
    QueryFilter filter;
    std::vector<QueryHit> hits;
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    explicit ClosestSweep(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayQuery::Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        Collider* c = RayQuery::Find(r.m_hitCollisionObject, r.m_localShapeInfo, filter);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // The fraction measures the travel of the sphere's centre, the point is where the surfaces
        // touch. Radius 1 swept from z = 0 to z = 10 against a flat wall at z = 5 gives fraction
        // 0.4 and a point at z = 5.
        hit = QueryHit{c, static_cast<float>(r.m_hitFraction), ToVec3(r.m_hitPointLocal),
                       WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace)};
        return r.m_hitFraction;
    }
    QueryFilter filter;
    std::optional<QueryHit> hit;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const QueryFilter& f, const btCollisionObject* probe) : filter(f), self(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && RayQuery::Accepts(object, filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the shapes; touching at exactly 0 counts as an
        // overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may be on either side of the pair, so its side must be known before the other
        // object and its index are picked.
        const bool firstIsProbe = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsProbe ? index1 : index0;
        btCollisionWorld::LocalShapeInfo part{-1, index};
        Collider* c = RayQuery::Find(other, index >= 0 ? &part : nullptr, filter);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* self;
    std::vector<Collider*> found;
};

}  // namespace

bool RayQuery::Accepts(const btCollisionObject* object, const QueryFilter& filter) {
    const auto* o = object ? static_cast<const PhysicsObject*>(object->getUserPointer()) : nullptr;
    if (!o || !o->detect || o->colliders.empty()) return false;
    return o->kind != PhysicsObjectKind::Trigger || filter.hitTriggers;
}

Collider* RayQuery::Find(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* part,
                         const QueryFilter& filter) {
    const auto* o = static_cast<const PhysicsObject*>(object->getUserPointer());
    if (!o) return nullptr;
    // For a child of a compound shape Bullet sets the part to -1 and puts the child's index in the
    // triangle field. With any other part that field is a real triangle number and must not be
    // used as a child index.
    const bool child = part && part->m_shapePart == -1;
    Collider* c = o->ColliderAt(child ? part->m_triangleIndex : -1);
    if (!c || !LayerMask::Contains(filter.layerMask, c->gameObject().layer())) return nullptr;
    return c;
}

std::optional<QueryHit> RayQuery::Closest(const btVector3& from, const btVector3& to, const QueryFilter& filter) const {
    ClosestRay callback(filter);
    world_.rayTest(from, to, callback);
    return callback.hit;
}

std::vector<QueryHit> RayQuery::All(const btVector3& from, const btVector3& to, const QueryFilter& filter) const {
    AllRays callback(filter);
    world_.rayTest(from, to, callback);
    return callback.hits;
}

std::optional<QueryHit> RayQuery::SphereSweep(float radius, const btVector3& from, const btVector3& to,
                                              const QueryFilter& filter) const {
    btSphereShape sphere(radius);
    ClosestSweep callback(filter);
    btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    world_.convexSweepTest(&sphere, start, end, callback);
    return callback.hit;
}

std::vector<Collider*> RayQuery::OverlapSphere(const btVector3& centre, float radius, const QueryFilter& filter) const {
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it and its shape can live on the stack; both must
    // outlast contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(centre);
    probe.setWorldTransform(at);
    Overlaps callback(filter, &probe);
    world_.contactTest(&probe, callback);
    return callback.found;
}

}  // namespace engine
