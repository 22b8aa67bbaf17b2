#pragma once
#include "platform/math/Vec3.h"

// A prop that reacts when a weapon or a flying character strikes it. Callers find it on an
// object tagged "Prop" (GetComponent<IInteractable>()) and skip an object that has none.
class IInteractable {
public:
    virtual ~IInteractable() = default;

    // `direction` is not normalised: its length is the distance between the two positions the
    // caller subtracted, so a knock grows with it.
    virtual void Interact(engine::Vec3 direction) = 0;
};
