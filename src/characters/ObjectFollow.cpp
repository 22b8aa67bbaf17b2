/*
 * Copies the target's position on each update while canFollow is set and the target resolves.
 */
#include "characters/ObjectFollow.h"

void ObjectFollow::Update() {
    if (canFollow && target) transform().SetPosition(target->position());
}
