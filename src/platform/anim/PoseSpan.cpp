/*
 * Prepares a blend between two poses once, so that sampling copies a base pose and rewrites only
 * the bones and hips place that change with t.
 */
#include "platform/anim/PoseSpan.h"

#include "platform/math/Mathf.h"

namespace engine {

PoseSpan::PoseSpan(const SampledPose& a, const SampledPose& b)
    : base_(SampledPose::Blend(a, b, 0.0f)),
      hipsFrom_(a.hipsOffset),
      hipsTo_(b.hipsOffset),
      mixHips_(a.drivesHips && b.drivesHips) {
    // Bones driven by one side, or equal on both, are already final in base_.
    for (int i = 0; i < SampledPose::kSlots; ++i)
        if (a.driven[i] && b.driven[i] && !(a.rotation[i] == b.rotation[i]))
            arcs_.emplace_back(i, Quat::ArcBetween(a.rotation[i], b.rotation[i]));
}

SampledPose PoseSpan::At(float t) const {
    SampledPose s = base_;
    const float along = Mathf::Clamp01(t);  // as Slerp clamps
    for (const auto& [slot, arc] : arcs_) s.rotation[static_cast<size_t>(slot)] = arc.Along(along);
    if (mixHips_) s.hipsOffset = Vec3::Lerp(hipsFrom_, hipsTo_, t);
    return s;
}

}  // namespace engine
