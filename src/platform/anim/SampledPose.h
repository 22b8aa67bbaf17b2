#pragma once
#include <array>
#include <bitset>

#include "platform/anim/BoneId.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

struct Pose;

// A pose ready to blend: a rotation (against rest) for each bone it drives, in a fixed slot
// per BoneId, plus the hips offset. What the animator mixes every frame.
struct SampledPose {
    static constexpr int kSlots = 24;  // ids 0..22, then UpperChest
    static int Slot(BoneId bone);      // -1 for Unknown and ids outside the humanoid set
    static BoneId SlotBone(int slot);

    std::array<Quat, kSlots> rotation{};
    std::bitset<kSlots> driven;
    Vec3 hipsOffset;
    bool drivesHips = false;

    static SampledPose From(const Pose& pose);
    // Every bone driven; the ones that were not are at rest. Layer 0 poses the whole body.
    SampledPose Filled() const;
    // a → b by t: bones driven by both slerp; a bone driven by one side keeps that side.
    static SampledPose Blend(const SampledPose& a, const SampledPose& b, float t);
    // Mixes the bones `layer` drives over these by weight.
    void Overlay(const SampledPose& layer, float weight);
};

}  // namespace engine
