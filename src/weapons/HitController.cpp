/*
 * Runs a punch as a stretch, a contact and a return. ExpandHitAnimation starts a tween that
 * collapses the arm on completion; a contact on the way kills that tween and starts the collapse
 * early. CollapseAnimationComplete then resets the flags, collider and position for the next
 * throw. Contact listens only while isAnimationPlaying is set and the collider is on, so one throw
 * deals at most one blow.
 */
#include "weapons/HitController.h"

#include "audio/ClipSets.h"
#include "audio/SoundManager.h"
#include "audio/VibrationManager.h"
#include "characters/EffectsManager.h"
#include "characters/IInteractable.h"
#include "common/EventManager.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

using engine::GameObject;
using engine::Vec3;

namespace {

void Haptic(HapticType type) {
    if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(type);
}

}  // namespace

void HitController::Start() {
    // Has to be read before the first throw ends, because each finished collapse puts the fist
    // back here.
    InitPos = transform().localPosition();
    expandTween.Kill();
    collapseTween.Kill();
}

void HitController::ExpandHitAnimation() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::Whoosh, 1);
    // Until this is set, Contact ignores whatever the fist touches.
    isAnimationPlaying = true;
    expandTween = StretchTo(kFullLength, startEase).OnComplete([this] { CollapseHitAnimation(); });
}

void HitController::CollapseHitAnimation() {
    // Switched off before the way back, so the returning fist strikes nothing.
    SetColliderOn(false);
    collapseTween.Kill();
    collapseTween = StretchTo(kRestLength, endEase).OnComplete([this] { CollapseAnimationComplete(); });
}

void HitController::CollapseAnimationComplete() {
    isCollisionDone = false;
    isAnimationPlaying = false;
    // isAnimationPlaying is already false here, so an overlap reported when the collider comes
    // back on at rest is ignored.
    SetColliderOn(true);
    transform().SetLocalPosition(InitPos);
}

// The tween starts from the arm's present scale and is based on speed. At 30 units per second the
// full way from 1 to 15 takes about 0.47 seconds, and a return from 7 takes 0.2.
engine::Tween HitController::StretchTo(float length, engine::Ease ease) {
    engine::SceneNode* arm = ObjToScale.get();
    if (!arm) return {};
    // The callbacks hold a reference they can test, since the arm may be gone while the tween
    // still runs.
    engine::NodeRef held(arm);
    return engine::Tweens::To([held] { return held ? held->localScale().z : HitController::kRestLength; },
                              [held](float z) {
                                  if (!held) return;
                                  const Vec3 s = held->localScale();
                                  held->SetLocalScale({s.x, s.y, z});
                              },
                              length, animationSpeed)
        .SetSpeedBased()
        .SetEase(ease)
        .SetTarget(&arm->gameObject());
}

void HitController::OnCollisionEnter(const engine::Collision& collision) {
    // The first contact point stands for the whole collision.
    if (collision.collider) Contact(collision.collider->gameObject(), collision.GetContact(0).point);
}

// Standing characters' bones are kinematic, as the fist is, and two kinematic bodies never
// report a collision; so the fist's box is a trigger, and its entering something is its contact.
void HitController::OnTriggerEnter(engine::Collider& other) {
    // A trigger reports no contact points, so the point on the other collider nearest to the fist
    // is used.
    Contact(other.gameObject(), other.ClosestPoint(transform().position()));
}

void HitController::Contact(GameObject& touched, Vec3 point) {
    // Only a thrown fist touches; the contacts of one step arrive together, and after the first
    // the collider is off.
    if (!isAnimationPlaying || (boxCollider && !boxCollider->enabled())) return;
    // Otherwise the stretch and the collapse would both write the arm's z scale.
    if (expandTween.IsActive()) expandTween.Kill();
    // The arm turns back before the touched object is examined, so something that matches none of
    // the cases below still ends the throw.
    CollapseHitAnimation();
    if (isCollisionDone) return;
    if (touched.CompareTag("Ground")) {
        Dust(point);
        if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::GroundHit, 1);
        Haptic(HapticType::LightImpact);
    } else if (touched.CompareTag("Prop")) {
        Dust(point);
        Haptic(HapticType::LightImpact);
        if (auto* prop = touched.GetComponent<IInteractable>())
            prop->Interact(touched.transform().position() - transform().position());
    } else if (touched.layer() == engine::LayerMask::NameToLayer("RagdollCharacter")) {
        HitCharacter(touched);
    }
}

void HitController::HitCharacter(GameObject& touched) {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayRandomSound(ClipSets::punchSet);
        SoundManager::Instance->PlayRandomReactionSound(ClipSets::reactionSetA);
    }
    engine::BoneHandle* bone = touched.GetComponentInChildren<engine::BoneHandle>();
    isCollisionDone = true;
    // Without a bone the events below are still raised, with null for bone and root; only the
    // particle needs the bone and is skipped.
    engine::SceneNode* base = bone ? bone->characterRoot() : nullptr;
    EventManager::ForceEvents::ApplyForcePunch.Raise(bone, &transform());
    EventManager::HitEvents::OnCharacterHit.Raise(base);
    EventManager::CameraEvents::ShakeCamera.Raise();
    if (EffectsManager::Instance && bone) EffectsManager::Instance->PlayParticleCharacter(bone->position(), base);
    EventManager::HitEvents::LookAt.Raise(base, kLookAtSeconds);
}

// The dust ends at particlePos whatever the contact point: it is placed there by parenting.
void HitController::Dust(Vec3 point) {
    GameObject* dust =
        particleDust ? engine::Resources::Instantiate(particleDust, point, engine::Quat::Identity()) : nullptr;
    if (!dust) return;
    if (engine::SceneNode* at = particlePos.get()) {
        dust->transform().SetParent(at, true);
        dust->transform().SetLocalPosition(Vec3::zero());
        // Unparented with its world place kept, so the dust stays where it is while the arm draws
        // back.
        dust->transform().SetParent(nullptr, true);
    }
    dust->SetActive(true);
    if (auto* system = dust->GetComponentInChildren<engine::ParticleSystem>()) system->Play();
}

void HitController::SetColliderOn(bool on) {
    // With no collider assigned, Contact relies on the two flags alone.
    if (boxCollider) boxCollider->SetEnabled(on);
}
