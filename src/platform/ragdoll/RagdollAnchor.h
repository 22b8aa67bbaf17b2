#pragma once
#include <memory>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class btDiscreteDynamicsWorld;
class btGeneric6DofSpring2Constraint;

namespace engine {

class Rigidbody;

// The spring that holds a ragdoll's anchor bone to a place in the world: a joint to the world
// on every axis, made soft, so the solver shares the pull with everything hanging on the anchor. In a Bullet world only
// while attached; the body must outlive that.
class RagdollAnchor {
public:
    explicit RagdollAnchor(Rigidbody& anchor);
    ~RagdollAnchor();
    RagdollAnchor(const RagdollAnchor&) = delete;
    RagdollAnchor& operator=(const RagdollAnchor&) = delete;

    void Attach(btDiscreteDynamicsWorld& world);
    void Detach();
    bool attached() const { return world_ != nullptr; }

    // Where the anchor's node should stand, and the springs: N/m and N·s/m on its place,
    // N·m/rad and N·m·s/rad on its turn, for a step of dt seconds.
    void Pull(Vec3 position, Quat rotation, float stiffness, float damping, float angularStiffness,
              float angularDamping, float dt);

private:
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    Vec3 com_;
};

}  // namespace engine
