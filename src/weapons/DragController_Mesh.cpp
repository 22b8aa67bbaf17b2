/*
 * Turns a finger press into a physics drag and a release into a throw. A press casts a ray, sends
 * the stick to the hit point and then takes either the prop path or the character path. A
 * successful grab on either path reaches StartDrag, which sets dragging, and that reference alone
 * makes FixedUpdate pull. The release ends in EndDragging, which picks the throw from
 * draggingIndicator or draggingProp and only then clears the drag state.
 */
#include "weapons/DragController_Mesh.h"

#include <algorithm>

#include "audio/ClipSets.h"
#include "audio/SoundManager.h"
#include "audio/VibrationManager.h"
#include "characters/EffectsManager.h"
#include "characters/HitDetector.h"
#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "common/EventManager.h"
#include "common/TutorialEvents.h"
#include "common/UserPrefs.h"
#include "common/Utility.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "weapons/StretchyStick.h"

using engine::BoneHandle;
using engine::Input;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneNode;
using engine::Vec3;

namespace {

// Values of UserPrefs::LevelsPlayed at which grabbing a bone stops a tutorial: 0 stops the tap
// one, 1 the drag one, and higher counts stop neither.
constexpr int kTapTutorialProgress = 0;
constexpr int kDragTutorialProgress = 1;

void Haptic(HapticType type) {
    if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(type);
}

}  // namespace

void DragController_Mesh::Awake() { _camera = engine::Camera::main(); }

void DragController_Mesh::Update() {
    // The release is handled first and returns, so a press reported in the same frame starts no
    // drag. It also runs when nothing was grabbed.
    if (Input::GetMouseButtonUp(0)) {
        EventManager::HitEnablerEvents::DeactivateHitMesh.Raise();
        EndDragging();
        return;
    }
    // Only the press is filtered by the UI; a drag that ends over a button still lets go above.
    if (!Input::GetMouseButtonDown(0) || Game::Scripts::Utilities::Utility::IsPointerOverUI()) return;
    HandleTouch();
}

void DragController_Mesh::FixedUpdate() {
    if (Rigidbody* body = dragging.get()) Pull(*body);
}

void DragController_Mesh::HandleTouch() {
    if (!HaveCamera()) return;
    RaycastHit hit;
    if (!CastFrom(Input::mousePosition(), hit)) return;
    // This must come before the touch is sorted: TouchProp and RetractAfterMiss use the stick
    // without a check of their own.
    if (!stretchyStick) {
        engine::Log::Error("DragController_Mesh on \"" + gameObject().name +
                           "\": no stretchyStick; the touch is ignored");
        return;
    }
    stretchyStick->DeployStick(hit.point);
    engine::GameObject& touched = hit.collider->gameObject();
    if (touched.CompareTag("Prop")) {
        TouchProp(hit, touched);
        return;
    }
    TouchCharacter(hit);
}

// Grabbable props are dragged; others are struck once. A prop that is neither keeps the stick
// out until the finger lifts.
void DragController_Mesh::TouchProp(const RaycastHit& hit, engine::GameObject& prop) {
    Haptic(HapticType::LightImpact);
    // A prop that has both interfaces is dragged, never struck.
    if (prop.GetComponent<IPickable>()) {
        StartPropDrag(hit, prop);
        return;
    }
    if (IInteractable* interactable = prop.GetComponent<IInteractable>()) {
        // The vector runs from the gun to the prop and is not normalized, so it carries the
        // distance too: gun at (0, 0, 0) and prop at (0, 0, 5) pass (0, 0, 5).
        interactable->Interact(hit.transform->position() - stretchyStick->GetGunPosition());
        RetractAfterMiss();
    }
}

// The hit is taken by value because the hit-area path may replace it with that of a second ray,
// and the grab must then use the new one.
void DragController_Mesh::TouchCharacter(RaycastHit hit) {
    BoneHandle* bone = hit.transform->gameObject().GetComponentInChildren<BoneHandle>();
    if (!bone) {
        RaycastHit first = hit;
        bone = BoneThroughHitArea(hit);
        if (!bone) {
            GroundEffect(first);
            RetractAfterMiss();
            return;
        }
    } else if (std::find(bonesToIgnore.begin(), bonesToIgnore.end(), bone->boneId()) != bonesToIgnore.end()) {
        // An ignored bone counts as a miss: no hit mesh is activated and no drag state is set.
        GroundEffect(hit);
        RetractAfterMiss();
        return;
    }
    EventManager::HitEnablerEvents::ActivateHitMesh.Raise(bone->characterRoot(), bone->boneId());
    GrabBone(*bone, hit);
    AfterGrab();
    Haptic(HapticType::Success);
}

// The box is switched off first, so every later ray reaches the bones directly. The ignore list
// of this weapon is not consulted on this path (the detector has its own).
BoneHandle* DragController_Mesh::BoneThroughHitArea(RaycastHit& hit) {
    HitDetector* detector = hit.transform->gameObject().GetComponent<HitDetector>();
    if (!detector) return nullptr;
    if (auto* box = detector->GetComponent<engine::Collider>()) box->SetEnabled(false);
    engine::Collider* nearest = detector->GetClosestHitCollider(hit.point);
    BoneHandle* bone = nearest ? nearest->gameObject().GetComponent<BoneHandle>() : nullptr;
    if (!bone) return nullptr;
    // A separate variable keeps the caller's hit at the first touch when this ray fails, so the
    // miss effect shows where the finger was.
    RaycastHit second;
    // The ray goes through the bone collider's own place on the screen, not through the finger,
    // which may be beside the limb.
    if (!CastFrom(_camera->WorldToScreenPoint(nearest->transform().position()), second)) return nullptr;
    hit = second;
    return bone;
}

void DragController_Mesh::GroundEffect(const RaycastHit& hit) {
    if (hit.collider->isTrigger()) return;
    if (EffectsManager::Instance)
        EffectsManager::Instance->PlayParticleGround(hit.point + hit.normal * kGroundEffectLift);
    Haptic(HapticType::LightImpact);
}

// With draggingIndicator cleared, the later finger lift finds no character to throw. That lift
// also retracts the stick with delay 0, even if it comes before the 0.6 seconds asked for here.
void DragController_Mesh::RetractAfterMiss() {
    draggingIndicator = nullptr;
    dragging = nullptr;
    stretchyStick->RetractStick(kMissRetractDelay);
}

void DragController_Mesh::GrabBone(BoneHandle& bone, const RaycastHit& hit) {
    engine::RagdollHandle* ragdoll = bone.ragdoll();
    EventManager::HitEvents::CharacterDragged.Raise(ragdoll);
    const int progress = UserPrefs::LevelsPlayed();
    if (progress == kTapTutorialProgress) TutorialEvents::StopTapTutorial.Raise();
    else if (progress == kDragTutorialProgress) TutorialEvents::StopDragTutorial.Raise();
    if (SetFall && ragdoll) ragdoll->SetFalling();
    // Set even when the bone has no rigidbody: nothing is pulled then, but the release can still
    // throw the character.
    draggingIndicator = &bone;
    // Kept in local space so that Pull can keep the stick's end on the same spot of the body while
    // it moves and turns.
    hitLocalPoint = hit.transform->InverseTransformPoint(hit.point);
    if (Rigidbody* body = bone.rigidbody()) StartDrag(*body, hit.point);
    if (ragdoll) {
        ragdoll->FadeMusclePower(FadeMusclesTo, kMuscleFadeSeconds);
        engine::Animator* animator = ragdoll->GetAnimator();
        if (PlayAnimations && animator) {
            animator->CrossFadeInFixedTime(animString, kCrossFadeSeconds);
            // The blend changes only when an animation is really played: "Fall" leaves it alone, a
            // name beginning with "Elec" sets it to 0.5.
            if (animString.starts_with("Elec")) ragdoll->SetBlend(kElectricBlend);
        }
    }
    EventManager::HitEvents::LookAt.Raise(bone.characterRoot(), kLookAtSeconds);
}

void DragController_Mesh::StartPropDrag(const RaycastHit& hit, engine::GameObject& prop) {
    hitLocalPoint = hit.transform->InverseTransformPoint(hit.point);
    Rigidbody* body = prop.GetComponent<Rigidbody>();
    // The pull needs a rigidbody, so a prop without one gets it at its first grab.
    if (!body) body = prop.AddComponent<Rigidbody>();
    // Physics engines generally do not simulate a moving body with a concave mesh collider, hence
    // the switch to convex.
    if (auto* mesh = prop.GetComponent<engine::MeshCollider>()) mesh->SetConvex(true);
    draggingProp = body;
    StartDrag(*body, hit.point);
}

void DragController_Mesh::StartDrag(Rigidbody& body, Vec3 point) {
    dragging = &body;
    // Must be stored before PointerAtGrabDepth is called, which takes its depth from this point.
    startDragPosition = point;
    dragScreenPos = PointerAtGrabDepth();
    startDragRotation = body.rotation();
    if (SetKinematic) body.SetIsKinematic(true);
}

void DragController_Mesh::Pull(Rigidbody& body) {
    // The target is the grab point plus the finger's world movement plus the fixed offset. A grab
    // at (1, 2, 5) with the finger moved by (0.5, 0, 0) gives (2.25, 2.75, 5).
    const Vec3 target = startDragPosition + (PointerAtGrabDepth() - dragScreenPos) + kPullOffset;
    // The body's own flag is tested, not SetKinematic, so a body that was already kinematic is
    // placed directly as well.
    if (body.isKinematic()) body.transform().SetPosition(target);
    // Done after the placing above, so the stick's end matches the body's new position.
    if (stretchyStick) stretchyStick->UpdateEndPoint(body.transform().TransformPoint(hitLocalPoint));
    engine::RagdollHandle::MoveTowards(body, target, DragPower);
    if (DragRotatePower > 0) engine::RagdollHandle::RotateTowards(body, startDragRotation, DragPower);
}

void DragController_Mesh::EndDragging() {
    if (stretchyStick) stretchyStick->RetractStick(0);
    if (addForceOnDrop) {
        // A held character takes precedence over a prop. Both references must still be set here,
        // so the clearing comes after the throw.
        if (BoneHandle* bone = draggingIndicator.get()) ThrowCharacter(*bone);
        else if (Rigidbody* prop = draggingProp.get()) ThrowProp(*prop);
    }
    draggingProp = nullptr;
    draggingIndicator = nullptr;
    dragging = nullptr;
}

// The hit is what kills: the character's state hears OnCharacterHit.
void DragController_Mesh::ThrowCharacter(BoneHandle& bone) {
    SceneNode* base = bone.characterRoot();
    EventManager::ForceEvents::ApplyForce.Raise(&bone, &Origin());
    EventManager::HitEvents::OnCharacterHit.Raise(base);
    EventManager::CameraEvents::ShakeCamera.Raise();
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayRandomSound(ClipSets::hitSet);
        SoundManager::Instance->PlayRandomReactionSound(ClipSets::reactionSetA);
    }
    // A bone without a character root still gets the force, hit and shake events, with a null
    // root; only the particle is left out.
    if (EffectsManager::Instance && base)
        EffectsManager::Instance->PlayParticleCharacter(base->position() + Vec3{0, 1, 0}, base);
}

void DragController_Mesh::ThrowProp(Rigidbody& prop) {
    const Vec3 away = prop.transform().position() - Origin().position();
    const float length = away.Magnitude();
    // Dividing by the length makes the impulse 2 at any distance: (3, 0, 4) has length 5 and gives
    // (1.2, 0, 1.6). Below the minimum distance there is no usable direction, and zero avoids a
    // division by zero.
    const Vec3 impulse = length < kMinThrowDistance ? Vec3::zero() : away / length * kPropThrowImpulse;
    prop.AddForce(impulse, engine::ForceMode::Impulse);
    if (SoundManager::Instance) SoundManager::Instance->PlayRandomSound(ClipSets::hitSet);
}

SceneNode& DragController_Mesh::Origin() {
    // The first child marks the place throws push away from, so the order of this object's
    // children matters.
    if (SceneNode* first = transform().GetChild(0)) return *first;
    if (!warnedNoOrigin_) {
        warnedNoOrigin_ = true;
        engine::Log::Error("DragController_Mesh on \"" + gameObject().name +
                           "\" has no child to throw away from; using its own place");
    }
    return transform();
}

Vec3 DragController_Mesh::PointerAtGrabDepth() const {
    const engine::Camera* camera = _camera.get();
    // Without a camera the result is constant, so the finger no longer moves the target.
    if (!camera) return startDragPosition;
    const Vec3 finger = Input::mousePosition();
    // The depth comes from the fixed grab point, not from the body's present place, so the finger
    // moves the target in a plane parallel to the screen.
    const float depth = camera->WorldToScreenPoint(startDragPosition).z;
    return camera->ScreenToWorldPoint({finger.x, finger.y, depth});
}

// The weapon's rays stop at triggers: the characters' hit-area box is one, and a touch beside a
// thin limb has to land on it (a trigger hit then plays no ground effect).
bool DragController_Mesh::CastFrom(Vec3 screenPoint, RaycastHit& hit) const {
    return engine::Physics::Raycast(_camera->ScreenPointToRay(screenPoint), hit, kRayLength, RaycastMask,
                                    engine::QueryTriggerInteraction::Collide);
}

bool DragController_Mesh::HaveCamera() {
    // Looked up again at a touch when there is none yet, so a camera that appears after Awake is
    // still found. The error is logged once per component.
    if (!_camera) _camera = engine::Camera::main();
    if (_camera) return true;
    if (!warnedNoCamera_) {
        warnedNoCamera_ = true;
        engine::Log::Error("DragController_Mesh on \"" + gameObject().name + "\": no main camera; touches are ignored");
    }
    return false;
}
