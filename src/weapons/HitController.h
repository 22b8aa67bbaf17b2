#pragma once
#include "platform/content/NodeRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class BoxCollider;
class SceneNode;
}  // namespace engine

// The punch: a fist on a telescopic arm. The throw stretches the arm along its local z; the first
// contact (or full length) brings it back, and what it touched first takes the blow: dust on the
// ground, a push on a prop, a knock-out hit on a character.
class HitController : public engine::Behaviour {
public:
    static constexpr float kFullLength = 15;  // the arm's local z scale at full stretch
    static constexpr float kRestLength = 1;
    static constexpr float kLookAtSeconds = 1.5f;

    float animationSpeed = 30;  // scale units per second, both ways
    engine::Ease startEase = engine::Ease::Linear, endEase = engine::Ease::Linear;
    engine::NodeRef ObjToScale;                    // the arm
    engine::Ref<engine::BoxCollider> boxCollider;  // the fist's
    engine::NodeRef particlePos;                   // where the dust shows
    engine::Prefab particleDust;
    bool isAnimationPlaying = false;  // from the throw until the arm is back
    bool isCollisionDone = false;     // this throw has hit a character
    engine::Tween expandTween, collapseTween;
    engine::Vec3 InitPos;  // the fist's local position at start

    void ExpandHitAnimation();
    void CollapseHitAnimation();
    void CollapseAnimationComplete();
    bool IsAlreadyHitting() const { return isAnimationPlaying; }

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Tween StretchTo(float length, engine::Ease ease);
    void Contact(engine::GameObject& touched, engine::Vec3 point);
    void Dust(engine::Vec3 point);
    void HitCharacter(engine::GameObject& touched);
    void SetColliderOn(bool on);
};
