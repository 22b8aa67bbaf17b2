#pragma once
#include "platform/core/Component.h"

namespace engine {

// Fades and gates a whole subtree of UI. Nested groups multiply their alpha and AND their
// interactable and blocksRaycasts flags, up to and including the first group that ignores its
// parents. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);                          // clamped to [0,1]; NaN logs one error and is ignored
    bool interactable() const { return interactable_; }  // buttons below can click
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }  // graphics below take pointer hits
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // What the groups on the object and above it say, combined.
    static float GroupAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
