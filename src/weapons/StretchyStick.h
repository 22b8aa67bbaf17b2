#pragma once
#include "common/RopeSelection.h"
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Tween.h"
#include "weapons/RopeData.h"

// The visible rope of a rope weapon: a stick that shoots from the gun to a world point, stays
// stretched to it while it moves and snaps back when released. The drag and whip controllers
// drive it through DeployStick, UpdateEndPoint, RetractStick and GetGunPosition; the plunger
// overrides all four and the per-frame step.
class StretchyStick : public engine::Behaviour {
public:
    static constexpr float kDeploySeconds = 0.15f;  // stick grows to its length
    static constexpr float kDeployStartLength = 2;  // local z scale a deploy starts from
    static constexpr float kReturnSeconds = 0.1f;   // each retract tween
    static constexpr double kHideAtOnceUpTo = 0.1;  // a float delay of 0.1 widens to just above it
    static constexpr float kRetractSpeedUp = 1.2f;  // the routine ends after delay / this

    RopeData ropeData;  // authored

    engine::NodeRef gunTransform;    // ropeData.ropeWeapon, from set-up on
    engine::NodeRef stickTransform;  // ropeData.ropeStick, from set-up on
    RopeData _currentRope;           // ropeData, from set-up on
    // The kind of the stick set up last in the scene; hit meshes read it when told nothing else.
    static inline RopeType& currentRope = RopeSelection::current;
    engine::Vec3 _endPoint;           // world
    engine::Vec3 gunInitialPosition;  // gun's local position at set-up
    engine::Vec3 gunInitialRotation;  // gun's local Euler angles at set-up
    bool _isDeployed = false;
    engine::RoutineHandle retractRoutine;
    engine::Tween resetPositionTween;
    engine::Tween resetRotationTween;

    // Shoots the stick to `end` (world): stops a retract, hides the idle objects, grows the stick
    // from length 2 to half the distance over 0.15 s, aims the gun from the end back to the
    // stretch point and plays the rope's deploy sound.
    virtual void DeployStick(engine::Vec3 end);
    // While deployed: the new end, the gun re-aimed and the stick's length set at once.
    virtual void UpdateEndPoint(engine::Vec3 end);
    // Puts the stick away after `delay` seconds (a delay of 0 hides it at once); the gun returns
    // to its rest pose from then on, and the stick counts as in after delay / 1.2 s.
    virtual void RetractStick(float delay);
    engine::Vec3 GetGunPosition() const;  // world position of the gun

    void Start() override;  // the set-up, once: only the first time the weapon is switched on
    void Update() override {}

protected:
    engine::Vec3 StretchPoint() const;
    // The rotation that looks from `end` back toward the stretch point (identity when equal).
    engine::Quat AimFrom(engine::Vec3 end) const;

private:
    void StopRetractRoutine();
    engine::Routine RetractRoutine(float delay);
    void ShowStick(bool shown);
    void PlayDeploySound();
    engine::Vec3 StickScale(float length) const;

    bool retractStarted_ = false;  // since the last stop, finished or not
};
