#pragma once
#include "characters/IInteractable.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

// A prop too heavy to knock over (a bin, a statue): a strike tilts it briefly and it rocks back.
class HeavyObject : public engine::Behaviour, public IInteractable {
public:
    static constexpr float kTiltSeconds = 0.15f;
    static constexpr float kReturnSeconds = 0.3f;

    engine::Vec3 tiltAngle;  // the tilted pose, local Euler degrees; set in the template

    // Tilts to tiltAngle, then back to the angles it had when struck; the PunchSound sound at
    // once. The direction is not used. A strike during the rock takes the angle reached so far
    // as the pose to return to, and replaces the rock under way.
    void Interact(engine::Vec3 direction) override;

private:
    engine::Tween _rockTween;  // the running half of the rock
};
