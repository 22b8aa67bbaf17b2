#pragma once
// Engine-internal: which pairs of objects may touch.
#include <array>
#include <cstddef>
#include <cstdint>

class btCollisionObject;

namespace engine {

class PhysicsObject;

// The layer matrix and the pairing rules: a pair needs its two layers to collide, must not be
// two parts of one body, and needs a dynamic body (solid pairs) or any body (pairs with a
// trigger); a body that does not detect collisions pairs with nothing.
class CollisionRules {
public:
    CollisionRules() { rows_.fill(~0u); }

    bool Allows(const PhysicsObject& a, const PhysicsObject& b) const;
    bool Allows(const btCollisionObject* a, const btCollisionObject* b) const;

    bool LayersCollide(int a, int b) const { return (rows_[Index(a)] >> Index(b)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    uint32_t Row(int layer) const { return rows_[Index(layer)]; }

private:
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer) & 31u; }
    std::array<uint32_t, 32> rows_;
};

}  // namespace engine
