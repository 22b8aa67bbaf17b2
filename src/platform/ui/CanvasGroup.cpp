/*
 * Combines the canvas groups that apply to an object by climbing from it towards the scene root.
 * The three static queries share ForEachGroup and differ in what they accumulate; each starts from
 * a neutral value, so an object under no group gets alpha 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Calls f on every group that counts for the object, nearest first.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const SceneNode* n = &object.transform(); n; n = n->parent()) {
        const CanvasGroup* group = n->gameObject().GetComponent<CanvasGroup>();
        // A disabled group is skipped before its ignoreParentGroups is read, so it cannot end the
        // climb either.
        if (!group || !group->isActiveAndEnabled()) continue;
        f(*group);
        // Tested after f, so the group that cuts off its parents still counts itself.
        if (group->ignoreParentGroups()) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    if (std::isnan(alpha)) {
        Log::Error("CanvasGroup \"" + gameObject().name + "\": alpha is not a number; keeping " +
                   std::to_string(alpha_));
        return;
    }
    alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts(); });
    return allowed;
}

}  // namespace engine
