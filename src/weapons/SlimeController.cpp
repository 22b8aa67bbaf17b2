/*
 * Turns pointer input into aiming and firing for a gun. While the button is held, Aim casts a ray,
 * stores the hit point and turns the gun; the lift fires at that stored point and starts the kick.
 * The kick's completion calls ResetGun, which eases the gun to the pose saved in Start. Start must
 * therefore run before the gun is first turned.
 */
#include "weapons/SlimeController.h"

#include <utility>

#include "common/UiState.h"
#include "common/Utility.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "weapons/AimMath.h"

using engine::Input;
using engine::Vec3;

void SlimeController::Start() {
    _camera = engine::Camera::main();
    if (engine::SceneNode* gun = objectToHit.get()) {
        gunInitialPosition = gun->localPosition();
        gunInitialRotation = gun->localEulerAngles();
    }
}

void SlimeController::Update() {
    if (UiState::IsUIOpen()) return;
    // Decided once per press and kept until the lift, so a press that began on the HUD neither
    // aims nor fires after sliding off it.
    if (Input::GetMouseButtonDown(0)) _pressedOnUi = Game::Scripts::Utilities::Utility::IsPointerOverUI();
    if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0)) {
        if (_pressedOnUi || Game::Scripts::Utilities::Utility::IsPointerOverUI()) return;
        Aim();
    }
    if (Input::GetMouseButtonUp(0)) {
        // Hidden before the HUD check, so the crosshair goes even when the lift fires nothing.
        if (crosshair) crosshair->SetActive(false);
        if (std::exchange(_pressedOnUi, false)) return;
        ShootParticleBullet(_hitPoint);
        KickBack();
    }
}

void SlimeController::Aim() {
    engine::RaycastHit hit;
    // A ray that hits nothing leaves the last hit point, gun rotation and crosshair as they were,
    // so a lift then fires at the earlier point.
    if (!_camera || !engine::Physics::Raycast(_camera->ScreenPointToRay(Input::mousePosition()), hit)) return;
    _hitPoint = hit.point;
    if (engine::SceneNode* gun = objectToHit.get())
        gun->SetRotation(
            AimMath::ClampedLook(gun->position(), hit.point,
                                 {minXRotation, maxXRotation, minYRotation, maxYRotation, minZRotation, maxZRotation}));
    if (crosshair) AimMath::PlaceCrosshair(*crosshair, AimMath::CrosshairPoint(*_camera, hit.point));
}

void SlimeController::ShootParticleBullet(Vec3 point) {
    const Vec3 from = shootPoint ? shootPoint->position() : transform().position();
    engine::GameObject* ball = engine::Resources::Instantiate(slimeProjectile, from, engine::Quat::Identity());
    if (!ball) return;
    ball->transform().LookAt(point);
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) body->AddForce(ball->transform().forward() * bulletSpeed);
    else
        engine::Log::Error("SlimeController on \"" + gameObject().name + "\": the projectile \"" +
                           slimeProjectile.name() + "\" has no Rigidbody; it is not fired");
}

void SlimeController::KickBack() {
    engine::SceneNode* gun = objectToHit.get();
    if (!gun) return;
    // A kick still running goes back to where it began, so kicks never add up.
    if (_rotationTween.IsActive()) {
        _rotationTween.Rewind();
        _rotationTween.Kill();
    }
    // Read after the rewind, so the new kick starts from the aimed angle and not from one partly
    // kicked.
    const Vec3 e = gun->localEulerAngles();
    // Two yoyo loops make one trip out and back: a local x of 10 goes to 40 and returns to 10 in
    // 0.2 s, and only then does the reset begin.
    _rotationTween = engine::Tweens::LocalRotate(*gun, {e.x + kKickDegrees, e.y, e.z}, kKickSeconds)
                         .SetLoops(2, engine::LoopType::Yoyo)
                         .OnComplete([this] { ResetGun(0); });
}

void SlimeController::ResetGun(float delay) {
    // Earlier reset tweens are stopped first, so two sets do not pull on the same gun.
    StopResetGunRoutine();
    engine::SceneNode* gun = objectToHit.get();
    if (!gun) return;
    resetPositionTween = engine::Tweens::LocalMove(*gun, gunInitialPosition, kResetSeconds).SetDelay(delay);
    resetRotationTween = engine::Tweens::LocalRotate(*gun, gunInitialRotation, kResetSeconds).SetDelay(delay);
}

void SlimeController::StopResetGunRoutine() {
    if (!resetPositionTween.IsActive()) return;
    resetPositionTween.Kill();
    resetRotationTween.Kill();
}
