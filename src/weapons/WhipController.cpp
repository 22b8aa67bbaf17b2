/*
 * Runs a whip strike in two stages. A press only starts the "hit" animation; the strike itself
 * happens when that animation sends its ButtonDown event, which casts from the pointer, deploys
 * the stick and handles a prop or character. The finger may be up again by then, so _isKeyDown
 * tells the later steps whether to hold on or let go at once. Each lift ends the drag through
 * EndDragging.
 */
#include "weapons/WhipController.h"

#include "audio/ClipSets.h"
#include "audio/SoundManager.h"
#include "audio/VibrationManager.h"
#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "common/EventManager.h"
#include "common/Utility.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "weapons/StretchyStick.h"

using engine::Input;
using engine::RaycastHit;
using engine::Vec3;

void WhipController::Update() {
    // The lift is handled first and ends the frame's work, even over the HUD, so a drag cannot
    // outlast the press.
    if (Input::GetMouseButtonUp(0)) {
        EventManager::HitEnablerEvents::DeactivateHitMesh.Raise();
        EndDragging();
        _isKeyDown = false;
        return;
    }
    if (!Input::GetMouseButtonDown(0) || Game::Scripts::Utilities::Utility::IsPointerOverUI()) return;
    _isKeyDown = true;
    PlayWhip("hit");
}

// Events with another name return false, marking them as not handled here.
bool WhipController::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName != "ButtonDown") return false;
    ButtonDown();
    return true;
}

void WhipController::ButtonDown() {
    if (!HaveCamera() || !stretchyStick) return;
    RaycastHit hit;
    // The pointer is read now, not at the press, so the whip lands where the finger has moved to
    // during the swing.
    if (!CastFrom(Input::mousePosition(), hit)) return;
    stretchyStick->DeployStick(hit.point);
    engine::GameObject& touched = hit.collider->gameObject();
    if (touched.CompareTag("Prop")) StrikeProp(hit, touched);
    TouchCharacter(hit);
}

// Unlike the rope, the strike goes on to the character search after a prop; a prop without
// bones ends there with the ground effect.
void WhipController::StrikeProp(const RaycastHit& hit, engine::GameObject& prop) {
    if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(HapticType::LightImpact);
    // Pickable is tested first because grabbable props are interactable too; in the other order
    // they would never be dragged.
    if (prop.GetComponent<IPickable>()) {
        StartPropDrag(hit, prop);
        // The lift's own EndDragging ran before this drag existed, so it has to be ended here.
        if (!_isKeyDown) EndDragging();
    } else if (IInteractable* interactable = prop.GetComponent<IInteractable>()) {
        // The vector runs from the gun to the prop, so it points away from the player.
        interactable->Interact(hit.transform->position() - stretchyStick->GetGunPosition());
        EndDragging();
    }
}

void WhipController::AfterGrab() {
    if (!_isKeyDown) EndDragging();
}

void WhipController::RetractAfterMiss() {
    // A prop already in hand keeps the stick out, even though no character was found.
    if (draggingProp) return;
    PlayWhip("idle");
    draggingIndicator = nullptr;
    dragging = nullptr;
    if (stretchyStick) stretchyStick->RetractStick(kMissRetractDelay);
}

// Also runs on lifts with nothing held; then both references are empty and only the stick is put
// away.
void WhipController::EndDragging() {
    if (stretchyStick) stretchyStick->RetractStick(0);
    if (addForceOnDrop) {
        // A held bone takes precedence, so a character is thrown and a prop held with it is just
        // let go.
        if (engine::BoneHandle* bone = draggingIndicator.get()) {
            PlayWhip("idle");
            ThrowCharacter(*bone);
        } else if (engine::Rigidbody* prop = draggingProp.get()) {
            ReleaseProp(*prop);
            PlayWhip("idle");
            if (stretchyStick) stretchyStick->RetractStick(kPropReleaseRetractDelay);
        }
    }
    // Cleared whether or not anything was thrown, so the next strike starts with empty hands.
    draggingProp = nullptr;
    draggingIndicator = nullptr;
    dragging = nullptr;
}

// Every grabbable prop is also interactable; the push away from the origin covers any other.
void WhipController::ReleaseProp(engine::Rigidbody& prop) {
    const Vec3 away = prop.transform().position() - Origin().position();
    if (IInteractable* interactable = prop.gameObject().GetComponent<IInteractable>()) {
        interactable->Interact(away);
        return;
    }
    const float length = away.Magnitude();
    // Dividing by the length leaves only the direction: (3, 0, 4) has length 5 and becomes (0.6,
    // 0, 0.8) times the impulse. Below the minimum distance the impulse is zero, which avoids
    // dividing by a length near zero.
    prop.AddForce(length < kMinThrowDistance ? Vec3::zero() : away / length * kPropThrowImpulse,
                  engine::ForceMode::Impulse);
    if (SoundManager::Instance) SoundManager::Instance->PlayRandomSound(ClipSets::hitSet);
}

// The strike restarts at every touch: the whip's states have no way back to "idle" of their own.
void WhipController::PlayWhip(const char* state) {
    if (engine::Animator* animator = whipAnimator.get()) animator->Play(state, engine::Animator::kAnyLayer, 0);
}
