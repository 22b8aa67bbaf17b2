#pragma once
#include "characters/IInteractable.h"
#include "platform/core/Component.h"

// A prop that slides and turns once to an authored pose when struck (a door, a cart). Later
// strikes only sound. Needs a collider on its own object.
class MoveableObject : public engine::Behaviour, public IInteractable {
public:
    float time = 0;         // seconds the move takes; set in the template
    engine::Vec3 position;  // local position to move to; set in the template
    engine::Vec3 rotation;  // local Euler degrees to turn to; set in the template

    // The first strike moves and turns it together over `time`; every strike plays GroundHit.
    // The direction is not used.
    void Interact(engine::Vec3 direction) override;
    bool canInteract() const { return _canInteract; }

    void Awake() override;

private:
    bool _canInteract = true;  // false once the move has started
};
