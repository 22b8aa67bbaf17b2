#pragma once
#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "platform/core/Component.h"

// A prop that leaps when struck: a free body knocked along the strike and 10 N·s up. It can be
// grabbed and dragged. Needs a collider on its own object.
class SharkObject : public engine::Behaviour, public IInteractable, public IPickable {
public:
    static constexpr float kLift = 10;  // N·s straight up on every knock

    float hitForce = 0;  // impulse per unit of direction length; set in the template

    // Impulse direction × hitForce + (0, kLift, 0), then the PunchSound sound.
    void Interact(engine::Vec3 direction) override;

    void Awake() override;
};
