#include "app/Autoplay.h"

#include "characters/CharacterStates.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PlatformsMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdView.h"
#include "platform/sdk/ConsentDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"

using engine::Vec2;
using engine::Vec3;

Autoplay::Autoplay(engine::ScriptedPointer& pointer, uint32_t seed)
    : pointer_(pointer), state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
}

uint32_t Autoplay::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

void Autoplay::BeforeFrame() {
    if (WatchAd()) return;
    switch (phase_) {
        case Phase::Looking:
            if (frame_++ % kLookEvery == 0) Look();
            break;
        case Phase::Dragging: Drag(); break;
        case Phase::Settling:
            if (++frame_ >= kSettleFrames) {
                phase_ = Phase::Looking;
                frame_ = 0;
            }
            break;
    }
}

// An ad on screen is watched: the finger lets go of what it held, waits, and taps the close
// button a moment after it can be used.
bool Autoplay::WatchAd() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (const auto* dialog = engine ? engine->world().FindObjectOfType<engine::ConsentDialog>() : nullptr) {
        AnswerConsent(*dialog);
        return true;
    }
    const engine::AdView* view = engine ? engine->world().FindObjectOfType<engine::AdView>() : nullptr;
    if (!view) return false;
    if (phase_ == Phase::Dragging) pointer_.Release();
    phase_ = Phase::Settling;
    frame_ = 0;
    if (adTapWait_ > 0) {
        --adTapWait_;
        return true;
    }
    const engine::Button* close = view->closeButton();
    if (!close || !close->IsInteractable()) {
        adReaction_ = kAdReactionFrames;
        return true;
    }
    if (adReaction_-- > 0) return true;  // a player takes a moment to see it
    const auto* rect = close->GetComponent<engine::RectNode>();
    if (!rect) return true;
    const engine::UiRect r = rect->ScreenRect();
    pointer_.Tap(r.center());
    ++adCloses_;
    adTapWait_ = kAdTapWait;
    return true;
}

// The consent dialog gets a seeded answer, tapped like any button, after a moment's reading.
void Autoplay::AnswerConsent(const engine::ConsentDialog& dialog) {
    if (phase_ == Phase::Dragging) pointer_.Release();
    phase_ = Phase::Settling;
    frame_ = 0;
    if (adReaction_-- > 0 || adTapWait_-- > 0) return;
    const engine::Button* button = Next() % 2 ? dialog.acceptButton() : dialog.declineButton();
    const auto* rect = button ? button->GetComponent<engine::RectNode>() : nullptr;
    if (!rect) return;
    pointer_.Tap(rect->ScreenRect().center());
    ++consentAnswers_;
    adTapWait_ = kAdTapWait;
    adReaction_ = kAdReactionFrames;
}

void Autoplay::Look() {
    const auto targets = Targets();
    if (targets.empty()) return;
    const auto& bones = targets[Next() % targets.size()];
    from_ = bones[Next() % bones.size()];
    const float aside = (Unit() * 2 - 1) * kDragAside;
    to_ = {from_.x + aside, from_.y + kDragUp};
    pointer_.Press(from_);
    ++presses_;
    phase_ = Phase::Dragging;
    frame_ = 0;
}

void Autoplay::Drag() {
    if (++frame_ >= kDragFrames) {
        pointer_.Release();
        phase_ = Phase::Settling;
        frame_ = 0;
        return;
    }
    const float t = static_cast<float>(frame_) / kDragFrames;
    pointer_.MoveTo({from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t});
}

std::vector<std::vector<Vec2>> Autoplay::Targets() const {
    std::vector<std::vector<Vec2>> targets;
    const GameManager* manager = GameManager::Instance;
    const Level* level = manager ? manager->currentLvl.get() : nullptr;
    if (!level || (manager->player && manager->player->IsMoving())) return targets;
    if (level->currentStageNum < 0 || level->currentStageNum >= static_cast<int>(level->stages.size())) return targets;
    for (const auto& state : level->stages[static_cast<size_t>(level->currentStageNum)].characterStates) {
        if (!state || state->currentState == CharacterState::Dead) continue;
        const auto* ragdoll = state->GetComponent<engine::RagdollHandle>();
        if (!ragdoll) continue;
        auto bones = VisibleBones(*ragdoll);
        if (!bones.empty()) targets.push_back(std::move(bones));
    }
    return targets;
}

std::vector<Vec2> Autoplay::VisibleBones(const engine::RagdollHandle& ragdoll) {
    std::vector<Vec2> points;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return points;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (const engine::BoneHandle* bone : ragdoll.bones()) {
        if (!bone || bone->isDisconnected()) continue;
        // The middle of the bone's body: its joint origin sits on the border with its parent.
        const auto colliders = bone->colliders();
        const Vec3 centre = colliders.empty() || !colliders.front() ? bone->position() : colliders.front()->bounds().center;
        const Vec3 p = camera->WorldToScreenPoint(centre);
        if (p.z <= camera->nearClipPlane || p.x < kScreenMargin || p.y < kScreenMargin || p.x > w - kScreenMargin ||
            p.y > h - kScreenMargin)
            continue;
        if (!InSight(*camera, {p.x, p.y}, ragdoll)) continue;
        points.push_back({p.x, p.y});
    }
    return points;
}

// What a player sees: the first thing under that point of the screen is this character, not a
// body or a prop in front of it.
bool Autoplay::InSight(const engine::Camera& camera, Vec2 screenPoint, const engine::RagdollHandle& ragdoll) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera.ScreenPointToRay(screenPoint), hit, camera.farClipPlane)) return false;
    const auto* bone = hit.collider ? hit.collider->gameObject().GetComponent<engine::BoneHandle>() : nullptr;
    return bone && bone->ragdoll() == &ragdoll;
}
