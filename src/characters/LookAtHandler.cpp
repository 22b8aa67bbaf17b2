/*
 * Drives a look-at constraint on the head by fading its weight. LookAtTarget prepares the
 * constraint, fades it in and schedules StopLooking, which fades it out again. Both fades go
 * through LookWithDelay and share _rotationTweener, so at most one is meant to run and the newer
 * one wins.
 */
#include "characters/LookAtHandler.h"

#include "characters/CharacterStates.h"
#include "platform/anim/LookAtConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/tween/Tweens.h"

engine::GameObject* LookAtHandler::HeadBone() const {
    engine::BoneHandle* head = ragdoll ? ragdoll->GetBone(engine::BoneId::Head) : nullptr;
    return head ? &head->gameObject() : nullptr;
}

void LookAtHandler::LookAtTarget(engine::SceneNode* target, float duration) {
    // This comes before the checks, so a refused target still ends the current look. It also drops
    // the old timer: a 3 s look begun at 0 s would otherwise cut short one begun at 2 s after just
    // one second.
    StopLooking();
    if (characterState && characterState->currentState == CharacterState::Dead) return;
    if (ragdoll && target == &ragdoll->transform()) return;
    engine::GameObject* head = HeadBone();
    if (!head) return;
    auto* constraint = head->GetComponent<engine::LookAtConstraint>();
    if (!constraint) constraint = head->AddComponent<engine::LookAtConstraint>();
    // The fade-out just started removes its source only on completion, and the fade-in below
    // replaces it, so the old source has to be taken out here.
    if (constraint->sourceCount() > 0) constraint->RemoveSource(0);
    constraint->SetWeight(0);
    const engine::ConstraintSource source{target, 1};
    constraint->SetConstraintActive(true);
    LookWithDelay(0, 1, *constraint, true);
    constraint->AddSource(source);
    Invoke(&LookAtHandler::StopLooking, duration);
}

void LookAtHandler::StopLooking() {
    engine::GameObject* head = HeadBone();
    if (!head) return;
    auto* constraint = head->GetComponent<engine::LookAtConstraint>();
    // Starting from the current weight avoids a jump: a look stopped at 0.4 fades from 0.4 to 0.
    if (constraint && constraint->sourceCount() > 0) LookWithDelay(constraint->weight(), 0, *constraint, false);
    CancelInvoke(&LookAtHandler::StopLooking);
}

void LookAtHandler::LookWithDelay(float start, float target, engine::LookAtConstraint& constraint, bool isActive) {
    if (_rotationTweener.IsPlaying()) _rotationTweener.Kill();
    engine::Ref<engine::LookAtConstraint> held = &constraint;
    _rotationTweener = engine::Tweens::To([start] { return start; },
                                          [held](float weight) {
                                              if (held) held->SetWeight(weight);
                                          },
                                          target, kFadeSeconds)
                           .SetTarget(&constraint.gameObject())
                           .OnComplete([held, isActive] {
                               if (!held) return;
                               held->SetConstraintActive(isActive);
                               // The source goes only after the fade-out, so the head still has
                               // its target while the weight falls.
                               if (!isActive && held->sourceCount() > 0) held->RemoveSource(0);
                           });
}
