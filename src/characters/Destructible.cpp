/*
 * Counts health down and, at zero or below, either removes the object whole or has a
 * MeshDestruction break it, adding one if needed.
 */
#include "characters/Destructible.h"

#include "characters/MeshDestruction.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void Destructible::ApplyDamage(float amount) {
    if (destroyed) return;
    health -= amount;
    if (health > 0) return;
    // Set before the break, so further damage cannot start it again.
    destroyed = true;
    if (canBeObliterated) {
        engine::Destroy(&gameObject());
        return;
    }
    MeshDestruction* breaker = GetComponent<MeshDestruction>();
    if (!breaker) breaker = gameObject().AddComponent<MeshDestruction>();
    breaker->Break();
}
