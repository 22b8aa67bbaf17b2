/*
 * Builds the stock skeleton as plain data: a chain of trunk bones first, then an arm and a leg for
 * either side. Small helpers turn box or capsule measures into bone records, so Rig() reads as a
 * table. Parents are appended before their children, an order that HumanoidRig::Validate checks
 * and BuildSkeleton relies on. Offsets are relative to the parent, so moving one joint carries
 * everything below it.
 */
#include "platform/anim/HumanoidDefaults.h"

namespace engine::HumanoidDefaults {

namespace {

// The default swing axis, x, lies across the vertical twist axes of trunk and legs. The arms twist
// about x themselves, so they must pass another axis or twist and first swing would coincide.
RigJointLimits Limits(Vec3 axis, float lowTwist, float highTwist, float swing1, float swing2,
                      Vec3 swingAxis = Vec3::right()) {
    return {axis, swingAxis, lowTwist, highTwist, swing1, swing2};
}

RigBone Box(BoneId id, const char* name, BoneId parent, Vec3 at, Vec3 center, Vec3 size, float mass,
            RigJointLimits limits) {
    RigBone b;
    b.id = id;
    b.name = name;
    b.parent = parent;
    b.localPosition = at;
    b.shape = RigShape::Box;
    b.center = center;
    b.size = size;
    b.mass = mass;
    b.limits = limits;
    return b;
}

// A capsule that runs from the bone's origin along `dir` (axis 0 x, 1 y, 2 z; sign by `toward`).
RigBone Limb(BoneId id, const char* name, BoneId parent, Vec3 at, int dir, float toward, float length, float radius,
             float mass, RigJointLimits limits) {
    RigBone b;
    b.id = id;
    b.name = name;
    b.parent = parent;
    b.localPosition = at;
    b.shape = RigShape::Capsule;
    b.direction = dir;
    b.height = length;
    b.radius = radius;
    Vec3 c;
    // Half the length from the origin puts one capsule end on the joint. The left upper arm, 0.28
    // long with toward -1, gets its centre at x = -0.14 and ends at -0.28, where the lower arm
    // attaches.
    c[dir] = toward * length * 0.5f;
    b.center = c;
    b.mass = mass;
    b.limits = limits;
    return b;
}

}  // namespace

// Leg offsets must add up to the hips height: 0.95 - 0.06 - 0.42 - 0.4 leaves the foot joint at
// 0.07. The foot box is centred 0.03 lower and is 0.08 tall, so its sole rests at 0.
HumanoidRig Rig() {
    using B = BoneId;
    HumanoidRig rig;
    rig.name = "Humanoid";
    const Vec3 down{0, -1, 0}, left{-1, 0, 0}, right{1, 0, 0};
    auto& bones = rig.bones;
    // Rest pose: standing, facing +z, arms straight out to the sides; the root is at the feet.
    bones.push_back(Box(B::Hips, "Hips", B::Unknown, {0, 0.95f, 0}, {0, 0.02f, 0}, {0.32f, 0.2f, 0.2f}, 10,
                        Limits(Vec3::up(), 0, 0, 0, 0)));
    bones.push_back(Box(B::Spine, "Spine", B::Hips, {0, 0.1f, 0}, {0, 0.09f, 0}, {0.3f, 0.18f, 0.18f}, 8,
                        Limits(Vec3::up(), -25, 25, 30, 20)));
    bones.push_back(Box(B::Chest, "Chest", B::Spine, {0, 0.18f, 0}, {0, 0.12f, 0}, {0.36f, 0.24f, 0.22f}, 12,
                        Limits(Vec3::up(), -20, 20, 25, 15)));
    bones.push_back(Limb(B::Neck, "Neck", B::Chest, {0, 0.24f, 0}, 1, 1, 0.1f, 0.05f, 1,
                         Limits(Vec3::up(), -40, 40, 30, 30)));
    RigBone head = Limb(B::Head, "Head", B::Neck, {0, 0.08f, 0}, 1, 1, 0.22f, 0.11f, 5,
                        Limits(Vec3::up(), -50, 50, 35, 30));
    // The radius of 0.11 given to Limb stays in use for the sphere; the centre Limb derived, y =
    // 0.11, is replaced.
    head.shape = RigShape::Sphere;
    head.center = {0, 0.1f, 0.01f};
    bones.push_back(head);
    for (int side = 0; side < 2; ++side) {
        const bool isLeft = side == 0;
        const float s = isLeft ? -1.0f : 1.0f;
        const Vec3 out = isLeft ? left : right;
        bones.push_back(Limb(isLeft ? B::LeftUpperArm : B::RightUpperArm, isLeft ? "LeftUpperArm" : "RightUpperArm",
                             B::Chest, {0.19f * s, 0.19f, 0}, 0, s, 0.28f, 0.05f, 2.5f,
                             Limits(out, -70, 70, 100, 60, Vec3::forward())));
        // A second swing of 0 leaves the elbow one bending axis, vertical here because the arms
        // point sideways. The knee does the same about x.
        bones.push_back(Limb(isLeft ? B::LeftLowerArm : B::RightLowerArm, isLeft ? "LeftLowerArm" : "RightLowerArm",
                             isLeft ? B::LeftUpperArm : B::RightUpperArm, {0.28f * s, 0, 0}, 0, s, 0.25f, 0.04f, 1.5f,
                             Limits(out, -80, 80, 140, 0, Vec3::up())));
        bones.push_back(Limb(isLeft ? B::LeftHand : B::RightHand, isLeft ? "LeftHand" : "RightHand",
                             isLeft ? B::LeftLowerArm : B::RightLowerArm, {0.25f * s, 0, 0}, 0, s, 0.16f, 0.035f, 0.5f,
                             Limits(out, -30, 30, 60, 30, Vec3::up())));
        bones.push_back(Limb(isLeft ? B::LeftUpperLeg : B::RightUpperLeg, isLeft ? "LeftUpperLeg" : "RightUpperLeg",
                             B::Hips, {0.09f * s, -0.06f, 0}, 1, -1, 0.42f, 0.07f, 7.5f,
                             Limits(down, -30, 30, 110, 40)));
        bones.push_back(Limb(isLeft ? B::LeftLowerLeg : B::RightLowerLeg, isLeft ? "LeftLowerLeg" : "RightLowerLeg",
                             isLeft ? B::LeftUpperLeg : B::RightUpperLeg, {0, -0.42f, 0}, 1, -1, 0.4f, 0.055f, 3.5f,
                             Limits(down, -10, 10, 140, 0)));
        RigBone foot = Box(isLeft ? B::LeftFoot : B::RightFoot, isLeft ? "LeftFoot" : "RightFoot",
                           isLeft ? B::LeftLowerLeg : B::RightLowerLeg, {0, -0.4f, 0}, {0, -0.03f, 0.06f},
                           {0.1f, 0.08f, 0.24f}, 1, Limits(down, -15, 15, 40, 20));
        bones.push_back(foot);
    }
    return rig;
}

}  // namespace engine::HumanoidDefaults
