#pragma once
#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "platform/core/Component.h"

// A small prop (a can, a ball): the first knock turns it into a free body and sends it along the
// strike. It can be grabbed and dragged. Needs a collider on its own object.
class LightObject : public engine::Behaviour, public IInteractable, public IPickable {
public:
    float hitForce = 0;  // impulse per unit of direction length; set in the template

    // Impulse direction × hitForce (a mesh collider is made convex before the body is added),
    // then the GroundHit sound.
    void Interact(engine::Vec3 direction) override;

    void Awake() override;
};
