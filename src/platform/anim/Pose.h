#pragma once
#include <string>
#include <vector>

#include "platform/anim/BoneId.h"
#include "platform/math/Vec3.h"

namespace engine {

// One bone's turn in a pose: its local rotation against its rest rotation, as Euler degrees
// (z, then x, then y), which is how content writes it.
struct BoneRotation {
    BoneId bone = BoneId::Unknown;
    Vec3 euler;
};

// A still posture of the humanoid: the bones it turns (a bone not listed stays at rest on the
// base layer and is left alone on an upper layer) and how far the hips move from their rest
// place (sitting, lying).
struct Pose {
    std::string name;
    std::vector<BoneRotation> rotations;
    Vec3 hipsOffset;  // metres, in the hips' parent frame

    const BoneRotation* Find(BoneId bone) const {
        for (const BoneRotation& r : rotations)
            if (r.bone == bone) return &r;
        return nullptr;
    }
};

}  // namespace engine
