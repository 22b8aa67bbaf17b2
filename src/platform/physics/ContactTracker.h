#pragma once
// Engine-internal: tells which pairs of colliders started touching in the last step.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class PhysicsObject;

// Part of a touching pair: one manifold's points (or one of them, for compound bodies, whose
// manifolds mix child shapes).
struct ContactEntry {
    uint64_t key;     // the two collider ids, lower one first
    uint32_t order;   // position in Bullet's manifold list, to keep sorting stable
    Collider* first;  // the collider with the lower id
    Collider* second;
    const PhysicsObject* firstObject;
    const PhysicsObject* secondObject;
    const btPersistentManifold* manifold;
    int point;          // -1: every point of the manifold
    bool firstIsBody0;  // whether `first` is the manifold's body 0
};

// A pair counts as touching while some manifold between its colliders holds a point; one that
// touches now and did not at the previous update is fresh.
class ContactTracker {
public:
    // `fresh` receives the entries of fresh pairs, grouped by pair in key order.
    void Update(btDispatcher& dispatcher, std::vector<ContactEntry>& fresh);
    size_t touchingPairs() const { return previous_.size(); }

private:
    void Add(const btPersistentManifold& manifold, const PhysicsObject& object0, const PhysicsObject& object1,
             int point);

    std::vector<ContactEntry> entries_;
    std::vector<uint64_t> previous_;
    std::vector<uint64_t> current_;
    std::vector<uint64_t> freshKeys_;
};

}  // namespace engine
