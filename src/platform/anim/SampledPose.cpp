#include "platform/anim/SampledPose.h"

#include "platform/anim/Pose.h"

namespace engine {
namespace {

// Two whole-body poses (every key of the base layer): the same mix without asking each bone who
// drives it, as a character's every frame comes here.
SampledPose BlendFull(const SampledPose& a, const SampledPose& b, float t) {
    SampledPose s = a;
    for (int i = 0; i < SampledPose::kSlots; ++i)
        if (!(a.rotation[i] == b.rotation[i])) s.rotation[i] = Quat::Slerp(a.rotation[i], b.rotation[i], t);
    if (a.drivesHips && b.drivesHips) s.hipsOffset = Vec3::Lerp(a.hipsOffset, b.hipsOffset, t);
    else if (!a.drivesHips) s.hipsOffset = b.hipsOffset;
    s.drivesHips = a.drivesHips || b.drivesHips;
    return s;
}

}  // namespace

int SampledPose::Slot(BoneId bone) {
    const int id = static_cast<int>(bone);
    if (id >= 0 && id <= static_cast<int>(BoneId::Item)) return id;
    if (bone == BoneId::UpperChest) return kSlots - 1;
    return -1;
}

BoneId SampledPose::SlotBone(int slot) { return slot == kSlots - 1 ? BoneId::UpperChest : static_cast<BoneId>(slot); }

SampledPose SampledPose::From(const Pose& pose) {
    SampledPose s;
    for (const BoneRotation& r : pose.rotations) {
        const int slot = Slot(r.bone);
        if (slot < 0) continue;
        s.rotation[slot] = Quat::Euler(r.euler);
        s.driven.set(slot);
    }
    // A pose that neither moves nor turns the hips leaves their place to the layers below.
    s.hipsOffset = pose.hipsOffset;
    s.drivesHips = pose.hipsOffset != Vec3::zero() || pose.Find(BoneId::Hips) != nullptr;
    return s;
}

SampledPose SampledPose::Filled() const {
    SampledPose s = *this;
    for (int i = 0; i < kSlots; ++i)
        if (!s.driven[i]) s.rotation[i] = Quat::Identity();
    s.driven.set();
    if (!s.drivesHips) s.hipsOffset = Vec3::zero();
    s.drivesHips = true;
    return s;
}

SampledPose SampledPose::Blend(const SampledPose& a, const SampledPose& b, float t) {
    if (a.driven.all() && b.driven.all()) return BlendFull(a, b, t);
    SampledPose s;
    for (int i = 0; i < kSlots; ++i) {
        // A bone both sides hold alike (most of the body in most clips) stays as it is: the
        // slerp would only add rounding, and the bones left unchanged are the ones nothing redoes.
        if (a.driven[i] && b.driven[i])
            s.rotation[i] =
                a.rotation[i] == b.rotation[i] ? a.rotation[i] : Quat::Slerp(a.rotation[i], b.rotation[i], t);
        else if (a.driven[i]) s.rotation[i] = a.rotation[i];
        else if (b.driven[i]) s.rotation[i] = b.rotation[i];
    }
    s.driven = a.driven | b.driven;
    s.drivesHips = a.drivesHips || b.drivesHips;
    if (a.drivesHips && b.drivesHips) s.hipsOffset = Vec3::Lerp(a.hipsOffset, b.hipsOffset, t);
    else s.hipsOffset = a.drivesHips ? a.hipsOffset : b.hipsOffset;
    return s;
}

void SampledPose::Overlay(const SampledPose& layer, float weight) {
    if (weight <= 0) return;
    for (int i = 0; i < kSlots; ++i) {
        if (!layer.driven[i]) continue;
        const Quat below = driven[i] ? rotation[i] : Quat::Identity();
        rotation[i] = Quat::Slerp(below, layer.rotation[i], weight);
        driven.set(i);
    }
    if (layer.drivesHips) hipsOffset = Vec3::Lerp(hipsOffset, layer.hipsOffset, weight);
}

}  // namespace engine
