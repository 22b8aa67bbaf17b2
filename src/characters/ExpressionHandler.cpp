/*
 * Turns expressions into blend shape fades. Start and the hit event both end in SetExpression,
 * which gives every listed row its own fade through SetSlowly. The fades are kept by blend shape
 * index in _tweeners, so a new expression can take over shapes that are still moving.
 */
#include "characters/ExpressionHandler.h"

#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

void ExpressionHandler::OnEnable() { EventManager::HitEvents::LookAt.Subscribe(this, &ExpressionHandler::SetShocked); }

void ExpressionHandler::OnDisable() {
    EventManager::HitEvents::LookAt.Unsubscribe(this, &ExpressionHandler::SetShocked);
}

void ExpressionHandler::Start() { SetExpression(startExpression); }

void ExpressionHandler::SetExpression(FacialExpression expression) {
    for (const CharacterExpression& entry : expressions)
        SetSlowly(entry.index, entry.expression == expression ? kFullWeight : 0);
}

void ExpressionHandler::SetSlowly(int index, float target) {
    if (auto running = _tweeners.find(index); running != _tweeners.end() && running->second.IsPlaying())
        running->second.Kill();
    if (!turso) return;
    // The callbacks hold the mesh by Ref and test it on each call, because a fade may still be
    // running when the mesh goes.
    engine::Ref<engine::SkinnedMeshRenderer> face = turso;
    auto weight = [face, index] { return face ? face->GetBlendShapeWeight(index) : 0.0f; };
    auto setWeight = [face, index](float value) {
        if (face) face->SetBlendShapeWeight(index, value);
    };
    _tweeners[index] = engine::Tweens::To(weight, setWeight, target, kFadeSeconds)
                           .SetTarget(&face->gameObject())
                           .OnComplete([setWeight, target] { setWeight(target); });
}

void ExpressionHandler::SetShocked(engine::SceneNode* /*target*/, float /*duration*/) {
    SetExpression(FacialExpression::Shock);
    // Hits at 0 s and 1 s schedule resets for 1.5 s and 2.5 s; the first to run cancels the other,
    // so the face rests from 1.5 s.
    Invoke(&ExpressionHandler::ResetExpression, kShockSeconds);
}

void ExpressionHandler::ResetExpression() {
    SetExpression(startExpression);
    CancelInvoke(&ExpressionHandler::ResetExpression);
}
