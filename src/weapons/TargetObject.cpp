/*
 * Aims a fist at the point under the pointer and throws the punch on the lift. Update does nothing
 * while the punch animation plays or a panel is open; otherwise holding the button calls Aim and
 * lifting it calls ExpandHitAnimation, unless the pointer is over the HUD.
 */
#include "weapons/TargetObject.h"

#include "common/UiState.h"
#include "common/Utility.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "weapons/AimMath.h"
#include "weapons/HitController.h"

using engine::Input;

float TargetObject::NormalizeAngle(float angle) { return AimMath::NormalizeAngle(angle); }

void TargetObject::Start() { _camera = engine::Camera::main(); }

void TargetObject::Update() {
    HitController* punch = objectToHit.get();
    if (!punch || punch->isAnimationPlaying) return;
    if (UiState::IsUIOpen()) return;
    const bool overUi = Game::Scripts::Utilities::Utility::IsPointerOverUI();
    if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0)) {
        if (overUi) return;
        Aim();
    }
    if (Input::GetMouseButtonUp(0)) {
        if (crosshair) crosshair->SetActive(false);
        if (!overUi) punch->ExpandHitAnimation();
    }
}

void TargetObject::Aim() {
    if (!_camera) return;
    const int obstacle = engine::LayerMask::NameToLayer("Obstacle");
    engine::RaycastHit hit;
    // The mask holds every layer except Obstacle, so the ray passes through those objects; if no
    // such layer exists the index is negative and all layers are kept.
    if (!engine::Physics::Raycast(_camera->ScreenPointToRay(Input::mousePosition()), hit, engine::Physics::kInfinity,
                                  obstacle < 0 ? ~0 : ~engine::LayerMask::Bit(obstacle)))
        return;
    // Update, the only caller, has already checked that objectToHit is set.
    engine::SceneNode& fist = objectToHit->transform();
    fist.SetRotation(
        AimMath::ClampedLook(fist.position(), hit.point,
                             {minXRotation, maxXRotation, minYRotation, maxYRotation, minZRotation, maxZRotation}));
    if (crosshair) AimMath::PlaceCrosshair(*crosshair, AimMath::CrosshairPoint(*_camera, hit.point));
}
