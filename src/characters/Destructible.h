#pragma once
#include "platform/core/Component.h"

// Something that breaks when dealt enough damage: the mesh on its object is cut into flying
// chunks (MeshDestruction, with its defaults) or, if it may be obliterated, simply goes away.
class Destructible : public engine::Behaviour {
public:
    float health = 100;            // damage that breaks it
    bool canBeObliterated = true;  // off: always breaks into its pieces
    bool destroyed = false;

    void ApplyDamage(float amount);
};
