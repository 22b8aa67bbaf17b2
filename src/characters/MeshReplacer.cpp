/*
 * ReplaceMesh creates a skinned renderer under the target rig and gives it the source model's mesh
 * and materials, bound to the rig's own bones. FindChildByName matches each source bone to a rig
 * node by name, so both skeletons must use the same names.
 */
#include "characters/MeshReplacer.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SkinnedMeshRenderer.h"

using engine::SceneNode;

// A node is tested before its children, and the first branch with a match ends the search, so of
// duplicate names the earliest in this order wins.
SceneNode* MeshReplacer::FindChildByName(SceneNode* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->gameObject().name == name) return parent;
    for (int i = 0; i < parent->childCount(); ++i)
        if (SceneNode* found = FindChildByName(parent->GetChild(i), name)) return found;
    return nullptr;
}

void MeshReplacer::ReplaceMesh() {
    SceneNode* rig = targetRigRoot.get();
    if (!sourceModelWithSkinnedMesh || !rig) {
        engine::Log::Error("Missing source model or target rig root.");
        return;
    }
    auto* source = sourceModelWithSkinnedMesh->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!source) {
        engine::Log::Error("Source model has no SkinnedMeshRenderer.");
        return;
    }
    engine::GameObject* replaced = world().CreateGameObject("ReplacedMesh", rig);
    replaced->transform().SetLocalPosition({0, 0, 0});
    replaced->transform().SetLocalRotation(engine::Quat::Identity());
    auto* skinned = replaced->AddComponent<engine::SkinnedMeshRenderer>();
    std::vector<SceneNode*> bones;
    for (SceneNode* bone : source->bones()) {
        const std::string name = bone ? bone->gameObject().name : std::string();
        SceneNode* found = FindChildByName(rig, name);
        if (!found) {
            engine::Log::Error("Could not find bone: " + name);
            return;
        }
        // Skin weights refer to bones by their position in this list, so it must follow the
        // source's order one for one.
        bones.push_back(found);
    }
    skinned->SetSharedMesh(source->sharedMesh());
    skinned->SetBones(bones);
    SceneNode* sourceRoot = source->rootBone();
    // Unlike a skinning bone, a root bone without a match is passed on as null and not logged.
    skinned->SetRootBone(sourceRoot ? FindChildByName(rig, sourceRoot->gameObject().name) : nullptr);
    skinned->SetSharedMaterials(source->sharedMaterials());
    engine::Log::Info("Skinned mesh replaced successfully.");
}
