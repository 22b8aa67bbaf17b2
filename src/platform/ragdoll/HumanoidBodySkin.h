#pragma once
#include "platform/anim/HumanoidRig.h"
#include "platform/content/AssetRef.h"
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"

namespace engine {

// Dresses the SkinnedMeshRenderer on its object, when it wakes, in the blocky body of a rig
// (HumanoidBodyMesh) over the bones found below skeletonRoot: the character template's body
// until an artist's mesh replaces it. At that moment the skeleton must stand at rest with its
// root where this object stands (the template's layout). Anything missing is one error line and
// leaves the renderer as it was.
class HumanoidBodySkin : public Component {
public:
    AssetRef<HumanoidRig> rig;
    NodeRef skeletonRoot;

    void Awake() override;
};

}  // namespace engine
