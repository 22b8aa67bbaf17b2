#pragma once
#include "characters/IInteractable.h"
#include "platform/core/Component.h"

// A prop assembled from parts (a bicycle): knocked like SharkObject, and the first knock also
// lets its parts go, so they stay behind while the frame flies. Not grabbable. Needs a collider
// on its own object.
class BicycleObject : public engine::Behaviour, public IInteractable {
public:
    static constexpr float kLift = 10;  // N·s straight up on every knock

    float hitForce = 0;  // impulse per unit of direction length; set in the template

    // Impulse direction × hitForce + (0, kLift, 0); at the first knock (no body yet) the body is
    // added first and the parts come off after the push. Then the PunchSound sound.
    void Interact(engine::Vec3 direction) override;
    // Lets every child go, last to first, each keeping its world pose. They stay in the prop's
    // parent (the level), so they leave with the level instead of outliving it.
    void UnParentChildren();

    void Awake() override;
};
