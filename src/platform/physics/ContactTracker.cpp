/*
 * Works out which collider pairs began touching since the previous update. Entries are gathered
 * from Bullet's manifolds and reduced to sorted, unique keys, from which the previous update's
 * keys are subtracted; entries whose key remains are handed out. The entries point into Bullet's
 * manifolds, so they must be used before those change.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObject.h"

namespace engine {

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactEntry>& fresh) {
    entries_.clear();
    fresh.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const auto* o0 = static_cast<const PhysicsObject*>(m->getBody0()->getUserPointer());
        const auto* o1 = static_cast<const PhysicsObject*>(m->getBody1()->getUserPointer());
        // An object without a PhysicsObject behind it has no collider to report.
        if (!o0 || !o1) continue;
        if (!o0->UsesCompound() && !o1->UsesCompound()) {
            Add(*m, *o0, *o1, -1);
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) Add(*m, *o0, *o1, p);
    }
    // Most steps start no pair: sort bare keys, and only the entries of fresh pairs.
    current_.clear();
    for (const ContactEntry& e : entries_) current_.push_back(e.key);
    std::sort(current_.begin(), current_.end());
    // Duplicates would survive the difference below: a key present four times now and once before
    // would leave three, and an old pair would look fresh.
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    freshKeys_.clear();
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(freshKeys_));
    if (!freshKeys_.empty()) {
        for (const ContactEntry& e : entries_)
            if (std::binary_search(freshKeys_.begin(), freshKeys_.end(), e.key)) fresh.push_back(e);
        // Brings the entries of a pair together, which ContactReporter::Collect depends on.
        std::sort(fresh.begin(), fresh.end(), [](const ContactEntry& a, const ContactEntry& b) {
            return a.key != b.key ? a.key < b.key : a.order < b.order;
        });
    }
    // Today's keys become the next update's baseline, and both buffers keep their capacity.
    previous_.swap(current_);
}

void ContactTracker::Add(const btPersistentManifold& m, const PhysicsObject& o0, const PhysicsObject& o1, int point) {
    const btManifoldPoint* pt = point >= 0 ? &m.getContactPoint(point) : nullptr;
    Collider* c0 = o0.ColliderAt(pt ? pt->m_index0 : -1);
    Collider* c1 = o1.ColliderAt(pt ? pt->m_index1 : -1);
    // A contact that cannot be traced to two different colliders yields no entry.
    if (!c0 || !c1 || c0 == c1) return;
    const bool zeroFirst = c0->instanceId() < c1->instanceId();
    // Ids 7 and 3 give (3 << 32) | 7 whichever is body 0, so a pair keeps its key when Bullet
    // swaps the bodies. The shift needs the 64-bit type.
    const uint64_t lo = zeroFirst ? c0->instanceId() : c1->instanceId();
    const uint64_t hi = zeroFirst ? c1->instanceId() : c0->instanceId();
    entries_.push_back({(lo << 32) | hi, static_cast<uint32_t>(entries_.size()), zeroFirst ? c0 : c1,
                        zeroFirst ? c1 : c0, zeroFirst ? &o0 : &o1, zeroFirst ? &o1 : &o0, &m, point, zeroFirst});
}

}  // namespace engine
