#pragma once
#include <cstdint>
#include <string>

#include "platform/anim/BoneId.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

// The collider shape a ragdoll body of the bone gets.
enum class RigShape : int32_t { Box = 0, Capsule = 1, Sphere = 2 };

// How far a bone may turn against its parent, as a twist about `axis` and a swing cone about
// the two axes across it (degrees, in the bone's rest frame).
struct RigJointLimits {
    Vec3 axis = Vec3::up();          // twist axis, usually along the bone toward its child
    Vec3 swingAxis = Vec3::right();  // swing1 turns about this one; swing2 about axis × swingAxis
    float lowTwist = -20.0f;
    float highTwist = 20.0f;
    float swing1 = 30.0f;
    float swing2 = 30.0f;
};

// One bone of a humanoid rig, in its rest pose (arms out to the sides, facing +z).
struct RigBone {
    BoneId id = BoneId::Unknown;
    std::string name;                 // the bone object's name in a character's hierarchy
    BoneId parent = BoneId::Unknown;  // Unknown: hangs from the skeleton root
    Vec3 localPosition;               // metres from the parent bone's origin, parent frame
    Quat localRotation;               // rest rotation against the parent
    RigShape shape = RigShape::Capsule;
    Vec3 center;                  // collider centre in the bone's frame
    Vec3 size{0.1f, 0.1f, 0.1f};  // box: full size
    float radius = 0.05f;         // capsule and sphere
    float height = 0.2f;          // capsule: end to end, along `direction`
    int direction = 1;            // capsule axis in the bone's frame: 0 x, 1 y, 2 z
    float mass = 1.0f;            // kilograms
    RigJointLimits limits;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RigShape, {engine::RigShape::Box, "Box"}, {engine::RigShape::Capsule, "Capsule"},
                  {engine::RigShape::Sphere, "Sphere"});
