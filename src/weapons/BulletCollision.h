#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class BoneHandle;
class SphereCollider;
}  // namespace engine

// A slime ball's landing: the first thing it touches is hit (a character) or pushed (a prop),
// and its collider goes off at once, so it lands only once.
class BulletCollision : public engine::Behaviour {
public:
    static constexpr float kLookAtSeconds = 1.0f;

    engine::Ref<engine::SphereCollider> collider;  // the ball's own
    float force = 15;                              // the push given to a struck character

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool Landed() const;
    void Land(engine::Vec3 point, engine::Vec3 normal);
    void HitCharacter(engine::GameObject& struck);
};
