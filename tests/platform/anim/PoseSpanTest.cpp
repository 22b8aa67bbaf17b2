/*
 * Checks that a PoseSpan made from two poses gives, at each time tried, exactly the pose that
 * SampledPose::Blend makes of the same two poses and time. SpanCases builds the pairs, and each
 * pair runs as its own named test. That test makes one span, asks it for nine times in turn and
 * hands both results to SamePose, which stops at the first difference and says where it is.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/Pose.h"
#include "platform/anim/PoseSpan.h"
#include "platform/anim/SampledPose.h"

namespace engine {
namespace {

// Comparing with == would take 0.0 and -0.0 for equal and a NaN for unequal to itself; comparing
// the bits does neither.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Every field, bit for bit: an animation that blends through a span must pose its bones exactly as
// the plain blend does, or the game's results would drift.
::testing::AssertionResult SamePose(const SampledPose& a, const SampledPose& b) {
    for (int i = 0; i < SampledPose::kSlots; ++i) {
        const Quat p = a.rotation[static_cast<size_t>(i)], q = b.rotation[static_cast<size_t>(i)];
        if (!SameBits(p.x, q.x) || !SameBits(p.y, q.y) || !SameBits(p.z, q.z) || !SameBits(p.w, q.w))
            return ::testing::AssertionFailure() << "slot " << i << ": " << p.ToString() << " vs " << q.ToString();
    }
    if (a.driven != b.driven) return ::testing::AssertionFailure() << "driven " << a.driven << " vs " << b.driven;
    if (a.drivesHips != b.drivesHips) return ::testing::AssertionFailure() << "drivesHips differs";
    const Vec3 h = a.hipsOffset, k = b.hipsOffset;
    if (!SameBits(h.x, k.x) || !SameBits(h.y, k.y) || !SameBits(h.z, k.z))
        return ::testing::AssertionFailure() << "hips " << h.ToString() << " vs " << k.ToString();
    return ::testing::AssertionSuccess();
}

SampledPose PoseOf(std::vector<BoneRotation> rotations, Vec3 hips = Vec3::zero()) {
    Pose pose;
    pose.rotations = std::move(rotations);
    pose.hipsOffset = hips;
    return SampledPose::From(pose);
}

struct SpanCase {
    std::string name;
    SampledPose a, b;
};
// GoogleTest finds this by argument lookup, so a failing case shows its name and not a dump of the
// struct's bytes.
void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

std::vector<SpanCase> SpanCases() {
    const SampledPose arm = PoseOf({{BoneId::LeftUpperArm, {90, 0, 0}}, {BoneId::Head, {0, 10, 0}}});
    const SampledPose armDown = PoseOf({{BoneId::LeftUpperArm, {0, 0, 0}}, {BoneId::Head, {0, 10, 0}}});
    const SampledPose squat = PoseOf({{BoneId::LeftUpperArm, {30, 0, 0}}, {BoneId::Hips, {5, 0, 0}}}, {0, -0.5f, 0});
    const SampledPose breathIn = PoseOf({{BoneId::Chest, {2, 0, 0}}, {BoneId::Spine, {1, 0, 0}}});
    const SampledPose breathOut = PoseOf({{BoneId::Chest, {2.01f, 0, 0}}, {BoneId::Spine, {-1, 0, 0}}});
    SampledPose flipped = arm;  // the same turn stored the other way round: the blend takes the short way
    // Negating all four parts keeps the turn but changes the sign of its dot product with any
    // other quaternion, and that sign decides which way round is the short one.
    flipped.rotation[static_cast<size_t>(SampledPose::Slot(BoneId::LeftUpperArm))] = -Quat::Euler(0, 0, 170);
    SampledPose unnormalised = armDown;
    // Its length is the root of 0.09 + 4, about 2.02, so a step that takes unit length for granted
    // in only one of the two blends shows up.
    unnormalised.rotation[static_cast<size_t>(SampledPose::Slot(BoneId::Head))] = {0, 0.3f, 0, 2.0f};
    return {
        {"partial_poses", arm, armDown},
        {"whole_bodies", arm.Filled(), squat.Filled()},
        {"partial_into_whole", squat, arm.Filled()},
        {"whole_into_partial", arm.Filled(), squat},
        {"only_the_second_moves_the_hips", arm, squat},
        {"only_the_first_moves_the_hips", squat, arm},
        {"nearly_equal_turns", breathIn.Filled(), breathOut.Filled()},
        {"the_other_way_round", arm, flipped},
        {"a_turn_not_of_unit_length", arm, unnormalised},
        {"one_pose_with_itself", squat.Filled(), squat.Filled()},
    };
}

class SpanMatchesBlend : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanMatchesBlend, AtEveryTime) {
    const SpanCase& c = GetParam();
    const PoseSpan span(c.a, c.b);
    // The times -0.5 and 1.5 lie outside the span: clamped or carried on, both sides must treat
    // them alike.
    for (float t : {0.0f, 1.0f, 0.5f, 0.25f, 0.001f, 0.999f, 0.3333f, -0.5f, 1.5f})
        EXPECT_TRUE(SamePose(span.At(t), SampledPose::Blend(c.a, c.b, t))) << "t = " << t;
}

INSTANTIATE_TEST_SUITE_P(Spans, SpanMatchesBlend, ::testing::ValuesIn(SpanCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
