#pragma once
#include <memory>

#include "platform/anim/HumanoidRig.h"
#include "platform/render/Mesh.h"

namespace engine {

// A blocky body for a rig: one box per bone the size of its collider, skinned wholly to that
// bone (bone index = the bone's place in rig.bones), with bind poses for a skeleton standing at
// rest at the renderer's origin. What a character looks like until an artist's mesh replaces it.
class HumanoidBodyMesh {
public:
    static std::shared_ptr<Mesh> Build(const HumanoidRig& rig);
    // Build's mesh for a rig asset, made once while any body wears it: every character of a
    // rig looks alike, so they share the one mesh.
    static std::shared_ptr<Mesh> Shared(const std::shared_ptr<const HumanoidRig>& rig);
};

}  // namespace engine
