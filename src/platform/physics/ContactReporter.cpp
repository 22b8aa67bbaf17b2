/*
 * Turns freshly touching pairs into component callbacks in two phases. Collect takes the entries
 * pair by pair, copies points, impulses and velocities out of Bullet and queues a report for each
 * receiver; Dispatch delivers them later. Collect has to run while the entries' manifolds still
 * hold their contacts, whereas Dispatch no longer needs them.
 */
#include "platform/physics/ContactReporter.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

GameObject& BodyObject(Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->gameObject() : c.gameObject();
}

// A dynamic body's velocity as it came into the step; a kinematic one's is the motion it was
// given for this step (Bullet works it out from the pose we pushed).
Vec3 VelocityOf(const PhysicsObject& o) {
    return ToVec3(o.IsDynamic() ? o.velocityBeforeStep : o.body->getLinearVelocity());
}

Collision Describe(Collider& other) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &BodyObject(other);
    return c;
}

// One manifold point as the first collider of the entry sees it.
ContactPoint PointFor(const ContactEntry& e, const btManifoldPoint& p) {
    // Bullet's normal points from body 1 toward body 0, so it is flipped when the entry's first
    // collider belongs to body 1.
    const btVector3 normal = e.firstIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    return {ToVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), ToVec3(normal),
            static_cast<float>(p.getDistance()), e.first, e.second};
}

}  // namespace

void ContactReporter::Collect(const std::vector<ContactEntry>& fresh) {
    for (size_t i = 0; i < fresh.size();) {
        // The range from i to j is one pair. This relies on entries with equal keys being
        // neighbours; scattered ones would be reported as several touches.
        size_t j = i;
        while (j < fresh.size() && fresh[j].key == fresh[i].key) ++j;
        const ContactEntry& e = fresh[i];
        const bool trigger =
            e.firstObject->kind == PhysicsObjectKind::Trigger || e.secondObject->kind == PhysicsObjectKind::Trigger;
        if (trigger) {
            CollectTrigger(*e.first, *e.second);
            CollectTrigger(*e.second, *e.first);
        } else {
            CollectCollision(fresh.data() + i, fresh.data() + j);
        }
        i = j;
    }
}

void ContactReporter::CollectCollision(const ContactEntry* begin, const ContactEntry* end) {
    Collider& a = *begin->first;
    Collider& b = *begin->second;
    Collision forA = Describe(b);
    Collision forB = Describe(a);
    for (const ContactEntry* e = begin; e != end; ++e) {
        // An entry for point 2 runs from 2 to 3, a single pass; one for -1 on a manifold with 4
        // contacts runs from 0 to 4.
        const int from = e->point < 0 ? 0 : e->point;
        const int to = e->point < 0 ? e->manifold->getNumContacts() : e->point + 1;
        for (int i = from; i < to; ++i) {
            const btManifoldPoint& p = e->manifold->getContactPoint(i);
            const ContactPoint seenByA = PointFor(*e, p);
            forA.contacts.push_back(seenByA);
            forB.contacts.push_back({seenByA.point, -seenByA.normal, seenByA.separation, &b, &a});
            // The normal points toward A, so a positive impulse pushes A away from B. B's total is
            // the exact opposite.
            forA.impulse += seenByA.normal * static_cast<float>(p.m_appliedImpulse);
        }
    }
    forB.impulse = -forA.impulse;
    const Vec3 velocityA = VelocityOf(*begin->firstObject);
    const Vec3 velocityB = VelocityOf(*begin->secondObject);
    forA.relativeVelocity = velocityB - velocityA;
    forB.relativeVelocity = velocityA - velocityB;
    Push(BodyObject(a), a, b, false, std::move(forA));
    Push(BodyObject(b), b, a, false, std::move(forB));
}

void ContactReporter::CollectTrigger(Collider& self, Collider& other) {
    GameObject& own = self.gameObject();
    Push(own, self, other, true, {});
    GameObject& body = BodyObject(self);
    // When the body sits on another object, that object hears of the trigger too. With no body, or
    // a body on the same object, the test prevents a second report.
    if (&body != &own) Push(body, self, other, true, {});
}

void ContactReporter::Push(GameObject& receiver, Collider& self, Collider& other, bool trigger, Collision collision) {
    // Tokens are taken now because the raw pointers may dangle by the time of delivery.
    reports_.push_back({&receiver, receiver.AliveToken(), &self, self.AliveToken(), &other, other.AliveToken(), trigger,
                        std::move(collision)});
}

bool ContactReporter::Deliverable(const Report& r) {
    // Must come first: the lines below dereference the pointers, which is valid only while the
    // tokens say so.
    if (!*r.receiverAlive || !*r.selfAlive || !*r.otherAlive) return false;
    if (r.receiver->IsDestroyPending() || !r.receiver->activeInHierarchy()) return false;
    return r.self->isActiveAndEnabled() && r.other->isActiveAndEnabled();
}

void ContactReporter::Dispatch() {
    std::vector<Report> reports;
    // Empties the queue before any handler runs, so a report queued meanwhile waits for the next
    // Dispatch and cannot disturb this loop.
    reports.swap(reports_);
    std::vector<std::pair<Component*, std::shared_ptr<bool>>> targets;
    for (Report& r : reports) {
        // Tested right before each delivery, since the handlers of an earlier report may have
        // destroyed or disabled something.
        if (!Deliverable(r)) continue;
        targets.clear();
        // Handlers may add or remove components, so the calls go through a snapshot that pairs
        // each pointer with its token.
        for (const auto& c : r.receiver->components()) targets.emplace_back(c.get(), c->AliveToken());
        for (auto& [component, alive] : targets) {
            // Repeated for each component because the previous one may have destroyed any of
            // these. Merely disabling a collider does not stop the rest of the report.
            if (!*alive || !*r.receiverAlive || !*r.otherAlive) continue;
            if (r.trigger) component->OnTriggerEnter(*r.other);
            else component->OnCollisionEnter(r.collision);
        }
    }
}

}  // namespace engine
