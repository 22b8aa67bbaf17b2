/*
 * Freezes and then shatters characters, driven by the aim controller's events. Each aim-down call
 * shows the spray, feeds the laser and sends the aimed object either to Spray, which moves a
 * character from Active to Frozen to Dead, or to PushProp. currentObject links the calls: it names
 * the character this aim has already dealt with, so a continued hold does not shatter what it has
 * just frozen.
 */
#include "weapons/FreezingHand.h"

#include "audio/SoundManager.h"
#include "characters/CharacterStates.h"
#include "characters/IInteractable.h"
#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "weapons/AimController.h"
#include "weapons/LaserBeam.h"

void FreezingHand::OnEnable() {
    AimController::OnAimDown.Subscribe(this, &FreezingHand::WhileKeyDown);
    AimController::OnAimUp.Subscribe(this, &FreezingHand::OnKeyUp);
}

void FreezingHand::OnDisable() {
    AimController::OnAimDown.Unsubscribe(this, &FreezingHand::WhileKeyDown);
    AimController::OnAimUp.Unsubscribe(this, &FreezingHand::OnKeyUp);
}

void FreezingHand::WhileKeyDown(engine::GameObject* aimed, const engine::RaycastHit& hit) {
    if (freezingParticle) freezingParticle->SetActive(true);
    // This handler runs repeatedly during a hold; the flag starts the loop once, and OnKeyUp
    // resets it.
    if (!isLoopSoundPlaying) {
        if (SoundManager::Instance) SoundManager::Instance->PlaySound(ClipType::Ice_Loop, 1);
        isLoopSoundPlaying = true;
    }
    if (laser) laser->SetHit(hit);
    if (!aimed) return;
    // The layer is tested before the tag, so a prop on an allowed layer is not pushed.
    if (engine::LayerMask::Contains(allowedLayers, aimed->layer())) {
        if (CharacterStates* character = FindCharacter(*aimed)) Spray(*character);
        return;
    }
    if (aimed->CompareTag("Prop")) PushProp(*aimed);
    currentObject = nullptr;
}

void FreezingHand::OnKeyUp(engine::GameObject*) {
    if (freezingParticle) freezingParticle->SetActive(false);
    currentObject = nullptr;
    if (SoundManager::Instance) SoundManager::Instance->StopSound();
    isLoopSoundPlaying = false;
}

CharacterStates* FreezingHand::FindCharacter(engine::GameObject& aimed) {
    // Parents are searched first. Failing that, a bone at or below the aimed object leads through
    // its ragdoll to the states on the ragdoll's object.
    if (auto* states = aimed.GetComponentInParent<CharacterStates>()) return states;
    auto* bone = aimed.GetComponentInChildren<engine::BoneHandle>();
    engine::RagdollHandle* ragdoll = bone ? bone->ragdoll() : nullptr;
    return ragdoll ? ragdoll->GetComponent<CharacterStates>() : nullptr;
}

void FreezingHand::Spray(CharacterStates& character) {
    switch (character.currentState) {
        case CharacterState::Dead: return;
        case CharacterState::Frozen:
            // The first call on an active character freezes it and stores it, so the next call
            // finds the same one and does nothing. After OnKeyUp has cleared currentObject, the
            // next call shatters it.
            if (&character != currentObject.get()) {
                Shatter(character);
                return;
            }
            break;
        case CharacterState::Active:
            character.currentState = CharacterState::Frozen;
            EventManager::HitEvents::CharacterFreeze.Raise(&character.transform());
            if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::Ice_hit, 1);
            break;
    }
    currentObject = &character;
}

// The state is written directly, without the death of a hit: a shattered statue pays nothing.
void FreezingHand::Shatter(CharacterStates& character) {
    character.currentState = CharacterState::Dead;
    EventManager::HitEvents::CharacterDeath.Raise(character.GetComponent<engine::RagdollHandle>());
    EventManager::HitEvents::CharacterCut.Raise(&character.transform());
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::Ice_break, 1);
    currentObject = &character;
}

void FreezingHand::PushProp(engine::GameObject& prop) {
    const float now = engine::Time::time();
    // Starting from minus infinity, the first push passes. With a cooldown of 0.25, a push at 2.0
    // blocks one at exactly 2.25 and allows one at 2.5. All props share this one timer.
    if (!(now - lastPropInteractionTime > propInteractionCooldown)) return;
    IInteractable* interactable = prop.GetComponent<IInteractable>();
    if (!interactable) return;
    interactable->Interact(prop.transform().position() - transform().position());
    // Recorded only after a real push, so props that cannot be pushed do not use up the cooldown.
    lastPropInteractionTime = now;
}
