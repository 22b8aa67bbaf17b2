/*
 * Awake reports a missing collider; Interact starts the two tweens once, clearing _canInteract
 * first so that later strikes cannot restart them, and plays the sound.
 */
#include "characters/MoveableObject.h"

#include "characters/PropSupport.h"
#include "platform/core/SceneNode.h"
#include "platform/tween/Tweens.h"

void MoveableObject::Awake() { PropSupport::RequireCollider(*this, "MoveableObject"); }

void MoveableObject::Interact(engine::Vec3 /*direction*/) {
    if (_canInteract) {
        _canInteract = false;
        engine::Tweens::LocalMove(transform(), position, time);
        engine::Tweens::LocalRotate(transform(), rotation, time);
    }
    PropSupport::PlaySound(ClipType::GroundHit);
}
