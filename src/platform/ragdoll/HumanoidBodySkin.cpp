/*
 * On waking, matches a rig's bones to scene nodes and hands the renderer the shared body mesh with
 * its bone list. All checks come before the first change to the renderer.
 */
#include "platform/ragdoll/HumanoidBodySkin.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ragdoll/HumanoidBodyMesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

void HumanoidBodySkin::Awake() {
    const std::string who = "HumanoidBodySkin on '" + gameObject().name + "'";
    auto* renderer = GetComponent<SkinnedMeshRenderer>();
    if (!rig || !skeletonRoot || !renderer) {
        Log::Error(who + ": needs a rig, a skeleton root and a SkinnedMeshRenderer on its object; the body stays bare");
        return;
    }
    const BoneNodes nodes = rig->FindSkeleton(*skeletonRoot);
    if (nodes.empty()) {
        Log::Error(who + ": none of rig '" + rig->name + "''s bones is under '" + skeletonRoot->gameObject().name +
                   "'; the body stays bare");
        return;
    }
    std::vector<SceneNode*> bones;
    // The list must keep the order of rig->bones, because the mesh's weights and bind poses use
    // those positions. A missing bone leaves a null entry so later ones do not shift.
    for (const RigBone& b : rig->bones) bones.push_back(nodes.count(b.id) ? nodes.at(b.id) : nullptr);
    renderer->SetSharedMesh(HumanoidBodyMesh::Shared(rig.shared()));
    renderer->SetBones(bones);
    renderer->SetRootBone(nodes.count(BoneId::Hips) ? nodes.at(BoneId::Hips) : nullptr);
}

}  // namespace engine
