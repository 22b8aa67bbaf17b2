/*
 * Plays the game through a scripted pointer, one small step per frame. BeforeFrame first gives way
 * to a consent dialog or an ad, then runs the current phase: Looking picks a point and presses,
 * Holding and Dragging keep the finger down, and Settling waits before the next look. Look finds
 * its points by projecting bones or statues to the screen and casting a ray back, so that it
 * touches only what the camera sees. The phases share frame_ as their counter, so each change of
 * phase has to reset it.
 */
#include "app/Autoplay.h"

#include "characters/CharacterFreeze.h"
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
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectNode.h"
#include "weapons/WeaponsManager.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Null means there is nobody to play: no level, a player still moving between stops, or a stage
// number outside the list. The pointer leads into the level itself, so callers use it at once and
// do not keep it.
const std::vector<engine::Ref<CharacterStates>>* StageCharacters() {
    const GameManager* manager = GameManager::Instance;
    const Level* level = manager ? manager->currentLvl.get() : nullptr;
    if (!level || (manager->player && manager->player->IsMoving())) return nullptr;
    // The negative test comes first because the index is cast to size_t below, where -1 would
    // become a huge number.
    if (level->currentStageNum < 0 || level->currentStageNum >= static_cast<int>(level->stages.size())) return nullptr;
    return &level->stages[static_cast<size_t>(level->currentStageNum)].characterStates;
}

}  // namespace

Autoplay::Autoplay(engine::ScriptedPointer& pointer, uint32_t seed, bool playMenus)
    : pointer_(pointer), menus_(pointer, seed), playMenus_(playMenus), state_(seed * 2654435761u + 0x9E3779B9u) {
    // Xorshift never leaves zero: from a zero state each draw would be 0, and each choice the
    // first one.
    if (state_ == 0) state_ = 1;
}

uint32_t Autoplay::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

void Autoplay::BeforeFrame() {
    // A dialog or ad takes the whole frame, so no phase moves the finger beneath it.
    if (WatchAd()) return;
    switch (phase_) {
        case Phase::Looking:
            if (playMenus_ && menus_.BeforeFrame()) break;
            // Looks on the first frame after settling, as frame_ is 0 then, and again at 4, 8 and
            // so on. Frames the menus use do not advance the count.
            if (frame_++ % kLookEvery == 0) Look();
            break;
        case Phase::Holding: Hold(); break;
        case Phase::Dragging: Drag(); break;
        case Phase::Settling:
            if (++frame_ >= settleFrames_) {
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
    // The consent dialog is answered before any ad view is considered.
    if (const auto* dialog = engine ? engine->world().FindObjectOfType<engine::ConsentDialog>() : nullptr) {
        AnswerConsent(*dialog);
        return true;
    }
    const engine::AdView* view = engine ? engine->world().FindObjectOfType<engine::AdView>() : nullptr;
    if (!view) return false;
    // Only these two phases have the finger down. The change to Settling below makes this release
    // happen once, not on each frame of the ad.
    if (phase_ == Phase::Dragging || phase_ == Phase::Holding) pointer_.Release();
    phase_ = Phase::Settling;
    // Reset on every frame of the ad, so the full settling time starts only when the ad is gone.
    frame_ = 0;
    // Gives the tap time to work before the button is tried again.
    if (adTapWait_ > 0) {
        --adTapWait_;
        return true;
    }
    const engine::Button* close = view->closeButton();
    if (!close || !close->IsInteractable()) {
        // Refilled for as long as the button cannot be used, so the countdown starts when it can.
        // With 30 frames, the tap falls on the 31st usable frame.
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
    if (phase_ == Phase::Dragging || phase_ == Phase::Holding) pointer_.Release();
    phase_ = Phase::Settling;
    frame_ = 0;
    // The second counter runs down only once the first is spent, so the waits add up: after a tap,
    // 30 + 12 = 42 frames pass before another answer.
    if (adReaction_-- > 0 || adTapWait_-- > 0) return;
    // An odd draw accepts and an even one declines. The draw is made only when a tap is due, so
    // waiting uses up no random numbers.
    const engine::Button* button = Next() % 2 ? dialog.acceptButton() : dialog.declineButton();
    const auto* rect = button ? button->GetComponent<engine::RectNode>() : nullptr;
    if (!rect) return;
    pointer_.Tap(rect->ScreenRect().center());
    ++consentAnswers_;
    adTapWait_ = kAdTapWait;
    adReaction_ = kAdReactionFrames;
}

// The weapon in the player's hand, as the screen shows it.
Autoplay::Style Autoplay::CurrentStyle() {
    // Searches the world only while the reference is empty, then keeps what it found for later
    // looks.
    if (!weapons_ && GameManager::Instance)
        weapons_ = GameManager::Instance->world().FindObjectOfType<WeaponsManager>();
    const WeaponsManager* weapons = weapons_.get();
    // Without a weapons manager the finger plays as with the candy rope, by dragging.
    switch (weapons ? weapons->currentWeapon : WeaponType::CandyRope) {
        case WeaponType::Whip: return Style::Whip;
        case WeaponType::Punch:
        case WeaponType::SlimeGun: return Style::AimRelease;
        case WeaponType::FreezingHand: return Style::FreezeShatter;
        default: return Style::Drag;
    }
}

// Chooses the next touch and presses. When it finds no target it returns with the phase still
// Looking, so BeforeFrame tries again a few frames later.
void Autoplay::Look() {
    style_ = CurrentStyle();
    // Statues come before new victims: a character already frozen is shattered before another one
    // is frozen.
    if (style_ == Style::FreezeShatter) {
        const auto statues = Statues();
        if (!statues.empty()) {
            from_ = statues[Next() % statues.size()];
            pointer_.Press(from_);
            ++presses_;
            phase_ = Phase::Holding;
            holdFrames_ = kShatterFrames;
            dragAfterHold_ = false;
            frame_ = 0;
            return;
        }
    }
    // The freezing hand asks for active characters only; other weapons may also hit those in any
    // state but dead.
    const auto targets = Targets(style_ == Style::FreezeShatter);
    if (targets.empty()) return;
    // Picks the character first and the bone second, so one with many visible bones is no likelier
    // than one with few. Targets leaves out empty lists, which keeps both remainders from dividing
    // by zero.
    const auto& bones = targets[Next() % targets.size()];
    from_ = bones[Next() % bones.size()];
    // A button or panel over the body there would take the touch: look again later.
    if (const auto* events = engine::EventSystem::current(); events && !events->RaycastAll(from_).empty()) return;
    // Maps a draw from 0..1 to -1..1 and scales it: 0.75 gives 0.5, which is 80 pixels to the
    // right.
    const float aside = (Unit() * 2 - 1) * kDragAside;
    to_ = {from_.x + aside, from_.y + kDragUp};
    pointer_.Press(from_);
    ++presses_;
    frame_ = 0;
    switch (style_) {
        case Style::Drag: phase_ = Phase::Dragging; return;
        case Style::Whip:
            holdFrames_ = kStrikeFrames;
            dragAfterHold_ = true;
            break;
        case Style::AimRelease:
            holdFrames_ = kAimFrames;
            dragAfterHold_ = false;
            break;
        case Style::FreezeShatter:
            holdFrames_ = kFreezeFrames;
            dragAfterHold_ = false;
            break;
    }
    phase_ = Phase::Holding;
}

// Keeps the finger still until holdFrames_ is reached, then either starts the drag, as for the
// whip, or lets go. Aimed weapons get the longer settling time.
void Autoplay::Hold() {
    if (++frame_ < holdFrames_) return;
    frame_ = 0;
    if (dragAfterHold_) {
        phase_ = Phase::Dragging;
        return;
    }
    Release(style_ == Style::AimRelease ? kThrowSettleFrames : kSettleFrames);
}

void Autoplay::Drag() {
    // Moves on counts 1 to 17 and lets go on 18, so the last point is 17/18 of the way: about 246
    // of the 260 pixels up.
    if (++frame_ >= kDragFrames) {
        Release(kSettleFrames);
        return;
    }
    const float t = static_cast<float>(frame_) / kDragFrames;
    pointer_.MoveTo({from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t});
}

// Ends a touch from Hold or Drag alike. The caller picks the settling time, which BeforeFrame
// counts from zero.
void Autoplay::Release(int settleFrames) {
    pointer_.Release();
    phase_ = Phase::Settling;
    settleFrames_ = settleFrames;
    frame_ = 0;
}

std::vector<std::vector<Vec2>> Autoplay::Targets(bool standingOnly) const {
    std::vector<std::vector<Vec2>> targets;
    const auto* characters = StageCharacters();
    if (!characters) return targets;
    for (const auto& state : *characters) {
        if (!state || state->currentState == CharacterState::Dead) continue;
        if (standingOnly && state->currentState != CharacterState::Active) continue;
        const auto* ragdoll = state->GetComponent<engine::RagdollHandle>();
        if (!ragdoll) continue;
        auto bones = VisibleBones(*ragdoll);
        // Characters with no visible bone are dropped, since Look indexes into each list without
        // checking it.
        if (!bones.empty()) targets.push_back(std::move(bones));
    }
    return targets;
}

// A statue is seen where the first thing under that point of the screen is the statue itself.
std::vector<Vec2> Autoplay::Statues() const {
    std::vector<Vec2> points;
    const auto* characters = StageCharacters();
    const engine::Camera* camera = engine::Camera::main();
    if (!characters || !camera) return points;
    for (const auto& state : *characters) {
        if (!state || state->currentState != CharacterState::Frozen) continue;
        const auto* freeze = state->GetComponent<CharacterFreeze>();
        const engine::GameObject* statue = freeze ? freeze->bakedObj.get() : nullptr;
        const auto* hull = statue ? statue->GetComponent<engine::Collider>() : nullptr;
        Vec2 screen;
        // Aims at the centre of the collider's bounds. OnScreen fills the point that the ray below
        // is cast through, so it has to come first.
        if (!hull || !OnScreen(*camera, hull->bounds().center, screen)) continue;
        engine::RaycastHit hit;
        // The hit must be the statue's own object; a prop or a body in front of it rules the point
        // out.
        if (engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, camera->farClipPlane) && hit.collider &&
            &hit.collider->gameObject() == statue)
            points.push_back(screen);
    }
    return points;
}

std::vector<Vec2> Autoplay::VisibleBones(const engine::RagdollHandle& ragdoll) {
    std::vector<Vec2> points;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return points;
    for (const engine::BoneHandle* bone : ragdoll.bones()) {
        if (!bone || bone->isDisconnected()) continue;
        // The middle of the bone's body: its joint origin sits on the border with its parent.
        const auto colliders = bone->colliders();
        const Vec3 centre =
            colliders.empty() || !colliders.front() ? bone->position() : colliders.front()->bounds().center;
        Vec2 p;
        // The order matters: OnScreen sets p, which InSight then reads, and points off the screen
        // cost no ray.
        if (!OnScreen(*camera, centre, p) || !InSight(*camera, p, ragdoll)) continue;
        points.push_back(p);
    }
    return points;
}

bool Autoplay::OnScreen(const engine::Camera& camera, Vec3 world, Vec2& screen) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const Vec3 p = camera.WorldToScreenPoint(world);
    // Depth is tested along with the edges because a point behind the camera can still project
    // inside the screen. On a width of 1080 with a margin of 8, x must lie from 8 to 1072. The
    // output is written only on success.
    if (p.z <= camera.nearClipPlane || p.x < kScreenMargin || p.y < kScreenMargin || p.x > w - kScreenMargin ||
        p.y > h - kScreenMargin)
        return false;
    screen = {p.x, p.y};
    return true;
}

// What a player sees: the first thing under that point of the screen is this character, not a
// body or a prop in front of it.
bool Autoplay::InSight(const engine::Camera& camera, Vec2 screenPoint, const engine::RagdollHandle& ragdoll) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera.ScreenPointToRay(screenPoint), hit, camera.farClipPlane)) return false;
    const auto* bone = hit.collider ? hit.collider->gameObject().GetComponent<engine::BoneHandle>() : nullptr;
    // Any bone of the same ragdoll will do, so an arm held before its own chest does not hide the
    // character.
    return bone && bone->ragdoll() == &ragdoll;
}
