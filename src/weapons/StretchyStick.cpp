/*
 * Shows a stick stretching from a gun to a world point by scaling its local z and rotating the
 * gun. DeployStick starts the stretch, UpdateEndPoint follows a moving end while _isDeployed is
 * set, and RetractStick starts a routine that puts everything back. Start must run first, as it
 * fills the gun and stick references and saves the rest pose the retract returns to. Deploying and
 * retracting both begin by stopping an earlier retract, so the newest call decides the outcome.
 */
#include "weapons/StretchyStick.h"

#include "audio/SoundManager.h"
#include "common/EventManager.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

using engine::Quat;
using engine::Vec3;

void StretchyStick::Start() {
    ropeData.ActivateRope();
    gunTransform = ropeData.ropeWeapon;
    stickTransform = ropeData.ropeStick;
    // The idle objects and sounds are read from this copy, while width and stretch point are read
    // from ropeData itself.
    _currentRope = ropeData;
    currentRope = ropeData.ropeType;
    if (!gunTransform || !stickTransform || !ropeData.stickStretchPoint)
        engine::Log::Error("StretchyStick on \"" + gameObject().name +
                           "\": ropeData needs ropeWeapon, ropeStick and stickStretchPoint; the stick will not show");
    if (gunTransform) {
        gunInitialPosition = gunTransform->localPosition();
        gunInitialRotation = gunTransform->localEulerAngles();
    }
    EventManager::HitEnablerEvents::Init.Raise(ropeData.ropeType);
}

void StretchyStick::DeployStick(Vec3 end) {
    // A retract left waiting would otherwise hide the new stick and clear _isDeployed when its
    // wait ended.
    StopRetractRoutine();
    _currentRope.DeActivateIdleObjects();
    ShowStick(true);
    _endPoint = end;
    const float distance = Vec3::Distance(StretchPoint(), end);
    if (stickTransform) {
        stickTransform->SetLocalScale(StickScale(kDeployStartLength));
        // The z scale is half the distance: for an end 10 units away it grows from 2 to 5.
        engine::Tweens::Scale(*stickTransform, StickScale(distance * 0.5f), kDeploySeconds);
    }
    if (gunTransform) gunTransform->SetRotation(AimFrom(end));
    _isDeployed = true;
    PlayDeploySound();
}

void StretchyStick::UpdateEndPoint(Vec3 end) {
    // Ends sent before a deploy or after a finished retract are ignored, so they cannot turn a gun
    // at rest.
    if (!_isDeployed) return;
    _endPoint = end;
    if (gunTransform) gunTransform->SetRotation(AimFrom(end));
    if (stickTransform) stickTransform->SetLocalScale(StickScale(Vec3::Distance(StretchPoint(), end) * 0.5f));
}

void StretchyStick::RetractStick(float delay) {
    StopRetractRoutine();
    // A delay of 0.05 hides the stick within this call; a delay of 0.5 leaves it visible until the
    // routine's wait is over.
    if (static_cast<double>(delay) <= kHideAtOnceUpTo) {
        ShowStick(false);
        _currentRope.ActivateIdleObjects();
    }
    retractStarted_ = true;
    retractRoutine = StartRoutine(RetractRoutine(delay));
}

Vec3 StretchyStick::GetGunPosition() const { return gunTransform ? gunTransform->position() : transform().position(); }

Vec3 StretchyStick::StretchPoint() const {
    return ropeData.stickStretchPoint ? ropeData.stickStretchPoint->position() : transform().position();
}

// The direction runs from the end to the gun: with the stretch point at the origin and the end at
// (0, 0, 5) it is (0, 0, -5), so the gun's forward axis points away from the target.
Quat StretchyStick::AimFrom(Vec3 end) const { return Quat::LookRotation(StretchPoint() - end); }

// A retract whose routine has already ended still counts until the next stop, so its delayed
// return tweens are caught too. They are kept where they stand; the shrink of the stopped retract
// is left to run, and the next UpdateEndPoint puts the length back.
void StretchyStick::StopRetractRoutine() {
    if (!retractStarted_) return;
    retractStarted_ = false;
    StopRoutine(retractRoutine);
    retractRoutine = {};
    resetPositionTween.Kill();
    resetRotationTween.Kill();
}

// Ends before its delayed tweens begin: the stick is hidden and the weapon sound stopped at
// delay / 1.2, while the gun goes back to rest from `delay` on.
engine::Routine StretchyStick::RetractRoutine(float delay) {
    if (gunTransform) {
        resetPositionTween =
            engine::Tweens::LocalMove(*gunTransform, gunInitialPosition, kReturnSeconds).SetDelay(delay);
        // Turning waits for the move to finish: with a delay of 0.6 the gun moves from 0.6 to 0.7
        // s and turns from 0.7 to 0.8 s.
        resetRotationTween = engine::Tweens::LocalRotate(*gunTransform, gunInitialRotation, kReturnSeconds)
                                 .SetDelay(delay + kReturnSeconds);
    }
    if (stickTransform) engine::Tweens::Scale(*stickTransform, StickScale(0), kReturnSeconds).SetDelay(delay);
    // A delay of 0.6 resumes after 0.5 s, before the tweens above have begun.
    co_await engine::Seconds{delay / kRetractSpeedUp};
    if (SoundManager::Instance) SoundManager::Instance->StopSound();
    ShowStick(false);
    _currentRope.ActivateIdleObjects();
    // Set only after the wait, so UpdateEndPoint still acts on the stick until then.
    _isDeployed = false;
}

void StretchyStick::ShowStick(bool shown) {
    if (stickTransform) stickTransform->gameObject().SetActive(shown);
}

void StretchyStick::PlayDeploySound() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;  // a scene without sound: nothing to play
    // Electric starts two sounds, the hit and the loop; the retract routine's StopSound comes when
    // the stick is put away.
    switch (_currentRope.ropeType) {
        case RopeType::Candy:
        case RopeType::Whip: sound->PlaySoundOneShot(_currentRope.weaponHitSound, 1); break;
        case RopeType::SpiderWeb: sound->PlaySound(_currentRope.weaponHitSound, 1); break;
        case RopeType::Electric:
            sound->PlaySoundOneShot(_currentRope.weaponHitSound, 1);
            sound->PlaySound(_currentRope.weaponLoopSound, 1);
            break;
        case RopeType::None:
        case RopeType::Plunger: break;
    }
}

Vec3 StretchyStick::StickScale(float length) const {
    const float w = ropeData.stickWidth;
    return {w, w, length};
}
