/*
 * Interact chains two tweens, tilt then return, with _rockTween holding whichever runs so that a
 * new strike can stop it.
 */
#include "characters/HeavyObject.h"

#include "characters/PropSupport.h"
#include "platform/core/SceneNode.h"
#include "platform/tween/Tweens.h"

void HeavyObject::Interact(engine::Vec3 /*direction*/) {
    engine::SceneNode& node = transform();
    const engine::Vec3 rest = node.localEulerAngles();
    _rockTween.Kill();
    _rockTween = engine::Tweens::LocalRotate(node, tiltAngle, kTiltSeconds)
                     .OnComplete([this, alive = AliveToken(), &node, rest] {
                         // The token is tested before any member is touched, since the tilt may
                         // finish after this component is gone.
                         if (*alive) _rockTween = engine::Tweens::LocalRotate(node, rest, kReturnSeconds);
                     });
    PropSupport::PlaySound(ClipType::PunchSound);
}
