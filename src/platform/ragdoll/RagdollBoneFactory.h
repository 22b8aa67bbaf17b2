#pragma once
#include "platform/anim/RigBone.h"
#include "platform/math/Vec3.h"
#include "platform/ragdoll/RagdollPose.h"
#include "platform/ragdoll/RagdollSettings.h"

namespace engine {

class BoneHandle;
class SceneNode;
class World;

// Makes what a ragdoll is built of, one bone at a time.
class RagdollBoneFactory {
public:
    // The physical bone: an object named "Ragdoll" + the bone's name under `container`, on
    // `layer`, standing where `source` stands, with a kinematic Rigidbody of the bone's mass, the
    // collider of its shape and a BoneHandle (returned; the caller links it to its ragdoll).
    static BoneHandle* Make(World& world, SceneNode& container, const RigBone& bone, SceneNode& source, int layer,
                            const RagdollSettings& settings);
    // The source bone's entry in the kept pose: its rig parent (when that node is above it) and
    // the nodes in between.
    static RagdollPose::Bone PoseBone(SceneNode& source, SceneNode* parentSource, int parentIndex);
    // Componentwise a / b (1 where b is 0).
    static Vec3 ScaleRatio(Vec3 a, Vec3 b);
};

}  // namespace engine
