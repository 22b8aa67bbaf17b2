#pragma once
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Ref.h"
#include "weapons/DragController_Mesh.h"

namespace engine {
class Animator;
}

// The whip: a touch only starts the strike animation; the strike itself (ButtonDown, called by
// the animation when the lash lands) grabs what is under the finger then and drags it as the
// rope weapons do. A finger already lifted when the lash lands lets go at once, so a quick tap
// still throws and hits.
class WhipController : public DragController_Mesh, public engine::AnimationEventReceiver {
public:
    static constexpr float kPropReleaseRetractDelay = 0.1f;

    engine::Ref<engine::Animator> whipAnimator;  // states "hit" (the strike) and "idle"
    bool _isKeyDown = false;                     // the finger is down

    // The strike: ray, stick, prop, then the character search on the same hit.
    void ButtonDown();
    void EndDragging() override;

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
    void Update() override;

protected:
    void RetractAfterMiss() override;
    void AfterGrab() override;

private:
    void StrikeProp(const engine::RaycastHit& hit, engine::GameObject& prop);
    void ReleaseProp(engine::Rigidbody& prop);
    void PlayWhip(const char* state);
};
