/*
 * Plays a character's pose by state name and overlays a short reaction on a separate animator
 * layer. While enabled it listens to LookAt; a hit sets the layer's weight to 1 and schedules
 * ResetAnim, which fades it back through a tween. Start looks up the layer index, and while that
 * is negative the weight is left alone.
 */
#include "characters/CharacterAnims.h"

#include <memory>

#include "characters/CharacterStates.h"
#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

void CharacterAnims::OnEnable() { EventManager::HitEvents::LookAt.Subscribe(this, &CharacterAnims::ReactAnim); }

void CharacterAnims::OnDisable() { EventManager::HitEvents::LookAt.Unsubscribe(this, &CharacterAnims::ReactAnim); }

void CharacterAnims::Start() {
    if (animator) reactionLayer = animator->GetLayerIndex(kReactionLayerName);
    PlayAnim(anim);
}

void CharacterAnims::PlayAnim(Anims pose) {
    if (!animator) {
        engine::Log::Warning("CharacterAnims on \"" + gameObject().name + "\": no animator to play \"" +
                             engine::EnumName(pose) + "\"");
        return;
    }
    animator->Play(engine::EnumName(pose));
}

void CharacterAnims::SetAnim(Anims pose) {
    anim = pose;
    PlayAnim(anim);
}

void CharacterAnims::ReactAnim(engine::SceneNode*, float) {
    const CharacterStates* states = GetComponent<CharacterStates>();
    if (states && states->currentState == CharacterState::Dead) return;
    SetReactionWeight(1);
    Invoke(&CharacterAnims::ResetAnim, kReactionSeconds);
}

void CharacterAnims::ResetAnim() {
    LerpLayerWeight(1, 0);
    // Hits at 0 s and 1 s schedule resets at 1.5 s and 2.5 s; the first to run drops the other, so
    // the layer fades once for the burst.
    CancelInvoke(&CharacterAnims::ResetAnim);
}

void CharacterAnims::LerpLayerWeight(float start, float target) {
    if (_reactionTweener.IsActive()) _reactionTweener.Kill();
    // Both callbacks outlive this call, so they share the value on the heap; a local would be gone
    // by the time the tween steps.
    auto value = std::make_shared<float>(start);
    _reactionTweener = engine::Tweens::To([value] { return *value; },
                                          [this, value](float v) {
                                              *value = v;
                                              SetReactionWeight(v);
                                          },
                                          target, kFadeSeconds)
                           .SetTarget(this);
}

// Without an animator, or without its reaction layer, there is no weight to set.
void CharacterAnims::SetReactionWeight(float weight) {
    if (animator && reactionLayer >= 0) animator->SetLayerWeight(reactionLayer, weight);
}
