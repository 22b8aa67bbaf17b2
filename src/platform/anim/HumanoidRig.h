#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/RigBone.h"

namespace engine {

class SceneNode;
class World;

using BoneNodes = std::map<BoneId, SceneNode*>;

// A humanoid skeleton as content describes it: bones with ids, parents, rest offsets, collider
// shapes, masses and joint limits. Animators pose nodes built from it; the ragdoll makes its
// bodies and joints from the same record.
class HumanoidRig {
public:
    std::string name;
    std::vector<RigBone> bones;  // a parent comes before its children

    const RigBone* Find(BoneId id) const;  // null when the rig has no such bone
    int IndexOf(BoneId id) const;          // -1 when absent
    float TotalMass() const;

    // Checks ids, names, parents and values; logs one error per problem, naming `source` (the
    // file or asset it came from). True when the rig can be used.
    bool Validate(std::string_view source) const;

    // Makes one object per bone under `parent`, named after the bone, at its rest pose.
    BoneNodes BuildSkeleton(World& world, SceneNode* parent) const;
    // Finds the bone objects of an existing hierarchy by name (root included, depth first).
    // Missing bones are left out; the caller decides whether that is an error.
    BoneNodes FindSkeleton(SceneNode& root) const;
};

}  // namespace engine
