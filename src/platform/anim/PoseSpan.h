#pragma once
#include <utility>
#include <vector>

#include "platform/anim/SampledPose.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

// The blend from a to b set up once for any t, as an animation blends its neighbouring keys
// every frame: At(t) is SampledPose::Blend(a, b, t) bit for bit, each slerp's set-up done ahead.
class PoseSpan {
public:
    PoseSpan(const SampledPose& a, const SampledPose& b);
    SampledPose At(float t) const;

private:
    SampledPose base_;                            // the blend but for what t changes
    std::vector<std::pair<int, SlerpArc>> arcs_;  // the bones that slerp, by slot
    Vec3 hipsFrom_, hipsTo_;
    bool mixHips_ = false;
};

}  // namespace engine
