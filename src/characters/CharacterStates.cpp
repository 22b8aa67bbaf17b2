/*
 * Turns the first hit on this character into its death: cash, the Dead state, the events and an
 * emoji, in that order. Later hits stop at the Dead check, so one death is not paid twice.
 */
#include "characters/CharacterStates.h"

#include "characters/EmojisManager.h"
#include "common/CashBalance.h"
#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ragdoll/RagdollHandle.h"

void CharacterStates::OnEnable() {
    EventManager::HitEvents::OnCharacterHit.Subscribe(this, &CharacterStates::ChangeStateToDead);
}

void CharacterStates::OnDisable() {
    EventManager::HitEvents::OnCharacterHit.Unsubscribe(this, &CharacterStates::ChangeStateToDead);
}

void CharacterStates::ChangeStateToDead(engine::SceneNode* character) {
    if (character != &transform() || currentState == CharacterState::Dead) return;
    PayCash();
    // Set before the events go out, so that listeners already read Dead, and a further hit raised
    // by one of them ends at the check above.
    currentState = CharacterState::Dead;
    // Without a RagdollHandle on this object the payload is null, which CharacterObjects ignores.
    EventManager::HitEvents::CharacterDeath.Raise(GetComponent<engine::RagdollHandle>());
    EventManager::HitEvents::StopLookAt.Raise();
    ShowEmoji();
}

// A scene without the counter (tools, bare test scenes) still lets characters die.
void CharacterStates::PayCash() {
    if (CashBalance::Listened()) CashBalance::Add(kDeathCash, &transform());
    else
        engine::Log::Warning("CharacterStates on \"" + gameObject().name +
                             "\": no CashManager in the scene; the death pays nothing");
}

void CharacterStates::ShowEmoji() {
    if (EmojisManager::Instance) EmojisManager::Instance->PlayRandomEmoji(&transform(), kDeathEmojis);
    else
        engine::Log::Warning("CharacterStates on \"" + gameObject().name +
                             "\": no EmojisManager in the scene; no emoji");
}
