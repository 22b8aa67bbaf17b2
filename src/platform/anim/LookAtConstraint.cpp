/*
 * Aims a node at the weighted mean of its sources, within yaw and pitch limits. While enabled, the
 * constraint is registered with the AnimationSystem, which calls Apply. Apply first recovers the
 * node's own rotation, then computes the turn from it and blends by weight. It remembers both what
 * it started from and what it wrote, so the next call can tell its own result from a new pose.
 */
#include "platform/anim/LookAtConstraint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {

void LookAtConstraint::SetWeight(float weight) { weight_ = std::clamp(weight, 0.0f, 1.0f); }

// The owner reference is kept beside the raw node pointer so that a destroyed source can be
// noticed before the pointer is used. A null transform gives a null owner, and Apply skips it.
LookAtConstraint::Source LookAtConstraint::Make(const ConstraintSource& s) {
    return {s.sourceTransform, s.sourceTransform ? Ref<GameObject>(&s.sourceTransform->gameObject()) : nullptr,
            s.weight};
}

int LookAtConstraint::AddSource(const ConstraintSource& source) {
    sources_.push_back(Make(source));
    return sourceCount() - 1;
}

bool LookAtConstraint::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < sourceCount()) return true;
    Log::Warning("LookAtConstraint on '" + gameObject().name + "': " + what + " source " + std::to_string(index) +
                 " of " + std::to_string(sourceCount()));
    return false;
}

// Later sources move down by one, so indices returned earlier by AddSource may no longer match.
void LookAtConstraint::RemoveSource(int index) {
    if (CheckIndex(index, "cannot remove")) sources_.erase(sources_.begin() + index);
}

ConstraintSource LookAtConstraint::GetSource(int index) const {
    if (!CheckIndex(index, "no")) return {};
    const Source& s = sources_[index];
    return {s.owner ? s.node : nullptr, s.weight};
}

void LookAtConstraint::SetSource(int index, const ConstraintSource& source) {
    if (CheckIndex(index, "cannot set")) sources_[index] = Make(source);
}

void LookAtConstraint::Apply() {
    SceneNode& node = transform();
    const Quat current = node.localRotation();
    // Someone else (the animator, a tween) set the rotation since our last write: that is the
    // node's own rotation now. Otherwise our own result is standing there; start from before it.
    const Quat own = wrote_ && current == written_ ? own_ : current;
    own_ = own;

    Vec3 target;
    float total = 0;
    for (const Source& s : sources_) {
        if (!s.owner || s.weight <= 0) continue;
        target += s.node->position() * s.weight;
        total += s.weight;
    }
    const Quat parentWorld = node.parent() ? node.parent()->rotation() : Quat::Identity();
    const Quat ownWorld = parentWorld * own;
    const Vec3 toTarget = total > 0 ? target / total - node.position() : Vec3::zero();
    // A target within about 0.00001 units of the node gives no usable direction, so it is treated
    // like having no source.
    if (!active_ || weight_ <= 0 || toTarget.SqrMagnitude() < 1e-10f) {
        // Undo only our own result; a rotation set by someone else since then must stay.
        if (wrote_ && current == written_) node.SetLocalRotation(own);
        wrote_ = false;
        return;
    }
    const Vec3 d = ownWorld.Inverse() * toTarget;
    // Angles are taken in the node's own frame. For d = (1, 0, 1) yaw is 45; for (1, 0, -1) it is
    // 135, cut to the default limit of 70.
    const float yaw = std::clamp(std::atan2(d.x, d.z) * Mathf::Rad2Deg, -maxYaw, maxYaw);
    // Positive pitch turns the node down, hence -d.y: d = (0, 1, 1) gives -45, limited to -40 by
    // default.
    const float pitch =
        std::clamp(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg, -maxPitch, maxPitch);
    const Quat aimed = own * Quat::Euler(pitch, yaw, 0);
    node.SetLocalRotation(Quat::Slerp(own, aimed, weight_));
    // Read back rather than copied from the slerp, so the exact comparison in the next Apply sees
    // the value the node really holds.
    written_ = node.localRotation();
    wrote_ = true;
}

void LookAtConstraint::OnEnable() { world().engine().GetSystem<AnimationSystem>().Add(*this); }

void LookAtConstraint::OnDisable() {
    if (auto* system = world().engine().FindSystem<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
