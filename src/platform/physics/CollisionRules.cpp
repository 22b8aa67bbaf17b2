/*
 * Decides whether two objects may pair and edits the layer matrix behind that decision. The matrix
 * stays symmetric, so the order of the two objects does not change the answer.
 */
#include "platform/physics/CollisionRules.h"

#include "platform/physics/PhysicsObject.h"

namespace engine {

bool CollisionRules::Allows(const PhysicsObject& a, const PhysicsObject& b) const {
    if (!a.detect || !b.detect) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    // Without the null test, two objects that have no body would count as parts of one.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (a.kind == PhysicsObjectKind::Trigger || b.kind == PhysicsObjectKind::Trigger) return a.rigidbody || b.rigidbody;
    return a.IsDynamic() || b.IsDynamic();
}

bool CollisionRules::Allows(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto* pa = static_cast<const PhysicsObject*>(a->getUserPointer());
    const auto* pb = static_cast<const PhysicsObject*>(b->getUserPointer());
    if (!pa || !pb) return true;  // objects another module put in the world directly
    return Allows(*pa, *pb);
}

void CollisionRules::SetLayersCollide(int a, int b, bool collide) {
    // Both rows change: for layers 3 and 5, row 3 gets or loses 32 and row 5 gets or loses 8.
    const uint32_t bitA = 1u << Index(a), bitB = 1u << Index(b);
    if (collide) {
        rows_[Index(a)] |= bitB;
        rows_[Index(b)] |= bitA;
    } else {
        rows_[Index(a)] &= ~bitB;
        rows_[Index(b)] &= ~bitA;
    }
}

}  // namespace engine
