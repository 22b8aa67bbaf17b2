#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

class CharacterStates;

namespace engine {
class GameObject;
class LookAtConstraint;
class RagdollHandle;
class SceneNode;
}  // namespace engine

// Turns a character's head toward a target for a while, through a look-at constraint on the
// head's physical bone. Nothing subscribes it to the hub or calls it in play, so no head turns:
// HitEvents.LookAt and StopLookAt carry what LookAtTarget and StopLooking take, for whoever
// wires it later.
class LookAtHandler : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.2f;

    engine::Ref<CharacterStates> characterState;  // set in the template
    engine::Ref<engine::RagdollHandle> ragdoll;   // set in the template

    // Unless the character is Dead or `target` is its own root: the head's constraint (added if
    // missing) gets `target` as its one source and fades in; StopLooking follows `duration`
    // seconds later. Any look under way is stopped first.
    void LookAtTarget(engine::SceneNode* target, float duration);
    // Fades the constraint out (then inactive, source removed) if it has a source, and drops
    // every StopLooking still scheduled. Without a head bone it does nothing.
    void StopLooking();
    // Replaces a running fade with one of the constraint's weight from start to target over
    // kFadeSeconds; at its end the constraint's active flag becomes isActive, and when that is
    // false its source 0 goes.
    void LookWithDelay(float start, float target, engine::LookAtConstraint& constraint, bool isActive);

private:
    engine::GameObject* HeadBone() const;

    engine::Tween _rotationTweener;
};
