#include "characters/CharacterCollisions.h"

#include <array>

#include "audio/SoundManager.h"
#include "characters/CharacterStates.h"
#include "characters/IInteractable.h"
#include "common/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"

namespace {
constexpr std::array<ClipType, 3> kKnockSounds = {ClipType::Ouch, ClipType::Impact3, ClipType::Impact5};
}

void CharacterCollisions::OnEnable() {
    EventManager::HitEvents::OnCharacterHit.Subscribe(this, &CharacterCollisions::SetIsHit);
}

void CharacterCollisions::OnDisable() {
    EventManager::HitEvents::OnCharacterHit.Unsubscribe(this, &CharacterCollisions::SetIsHit);
}

void CharacterCollisions::SetIsHit(engine::SceneNode* obj) {
    if (obj == &transform()) isHitted = true;
}

void CharacterCollisions::OnBoneCollisionEnter(engine::BoneHandle&, const engine::Collision& contact) {
    if (!isHitted || !contact.gameObject) return;
    engine::GameObject& other = *contact.gameObject;
    if (other.CompareTag("Prop")) PushProp(other);
    if (hits >= kKnockBudget) return;
    if (other.layer() != engine::LayerMask::NameToLayer("RagdollCharacter")) return;
    engine::BoneHandle* bone = other.GetComponentInChildren<engine::BoneHandle>();
    // With self-collision on, a bone of this very body is not another character.
    if (!bone || bone->characterRoot() == &transform()) return;
    // The dead cannot die again: the body that knocked this one over is still tangled with it
    // when it is armed, and must not use up its knock-on.
    if (IsDead(*bone)) return;
    KnockOver(*bone);
}

bool CharacterCollisions::IsDead(const engine::BoneHandle& bone) {
    engine::SceneNode* root = bone.characterRoot();
    const CharacterStates* states = root ? root->gameObject().GetComponent<CharacterStates>() : nullptr;
    return states && states->currentState == CharacterState::Dead;
}

// The direction grows with the distance between the two origins: props scale it by their force.
void CharacterCollisions::PushProp(engine::GameObject& prop) {
    if (auto* interactable = prop.GetComponent<IInteractable>())
        interactable->Interact(transform().position() - prop.transform().position());
}

void CharacterCollisions::KnockOver(engine::BoneHandle& other) {
    engine::RagdollHandle* ragdoll = other.ragdoll();
    engine::SceneNode* root = other.characterRoot();
    if (ragdoll) {
        ragdoll->SetFalling();
        ragdoll->FadeMusclePower(0, kKnockMuscleFade, 0, false);
        if (engine::Animator* animator = ragdoll->GetAnimator()) animator->CrossFadeInFixedTime("Fall", kKnockFallFade);
    }
    EventManager::ForceEvents::ApplyCustomForce.Raise(&other, &transform(), kKnockForce);
    EventManager::HitEvents::OnCharacterHit.Raise(root);
    if (SoundManager::Instance) SoundManager::Instance->PlayRandomReactionSound(kKnockSounds);
    EventManager::HitEvents::LookAt.Raise(root, kKnockLookAt);
    ++hits;
}
