/*
 * Turns a held pointer into an aim. Each frame Update casts a ray from the camera through the
 * pointer; a hit turns the weapon, places the crosshair and raises OnAimDown with the object
 * struck. hitObj carries that object over to the release, where OnAimUp reports it. Nothing
 * happens while a UI panel is open.
 */
#include "weapons/AimController.h"

#include "common/UiState.h"
#include "common/Utility.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "weapons/AimMath.h"

using engine::Input;

void AimController::Start() {
    _camera = engine::Camera::main();
    const int obstacle = engine::LayerMask::NameToLayer("Obstacle");
    // A negative index means the layer does not exist, and the mask then covers every layer.
    // Otherwise one bit is cleared: index 8 leaves all bits but bit 8.
    _obstacleLayerMask = obstacle < 0 ? ~0 : ~engine::LayerMask::Bit(obstacle);
}

void AimController::Update() {
    if (UiState::IsUIOpen()) return;
    if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0)) {
        if (Game::Scripts::Utilities::Utility::IsPointerOverUI()) return;
        engine::RaycastHit hit;
        // A ray that hits nothing changes nothing, so hitObj keeps the last object struck.
        if (_camera && engine::Physics::Raycast(_camera->ScreenPointToRay(Input::mousePosition()), hit,
                                                engine::Physics::kInfinity, _obstacleLayerMask)) {
            SetWeaponRotation(hit.point);
            SetCrosshair(hit.point);
            engine::GameObject* aimed = &hit.collider->gameObject();
            hitObj = aimed;
            OnAimDown.Raise(aimed, hit);
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        if (crosshair) crosshair->SetActive(false);
        OnAimUp.Raise(hitObj.get());
        // Cleared only after the event has used it, so a later release without a new hit reports
        // null.
        hitObj = nullptr;
    }
}

void AimController::SetWeaponRotation(engine::Vec3 point) {
    engine::SceneNode* weapon = weaponTransform.get();
    if (!weapon) return;
    weapon->SetRotation(
        AimMath::ClampedLook(weapon->position(), point,
                             {minXRotation, maxXRotation, minYRotation, maxYRotation, minZRotation, maxZRotation}));
}

void AimController::SetCrosshair(engine::Vec3 point) {
    if (crosshair && _camera) AimMath::PlaceCrosshair(*crosshair, AimMath::CrosshairPoint(*_camera, point));
}
