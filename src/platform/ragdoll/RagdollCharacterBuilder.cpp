/*
 * Assembles a humanoid character as a node tree: a root with animator and ragdoll, a skeleton
 * below it, and a skinned body beside that. The skeleton is made first because the animator, the
 * ragdoll and the skin are each pointed at it, and both rig users share one asset reference.
 */
#include "platform/ragdoll/RagdollCharacterBuilder.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ragdoll/HumanoidBodySkin.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

// The material is made on the first call and then shared, so changing it through one character
// changes it for every other that uses it.
std::shared_ptr<Material> RagdollCharacterBuilder::DefaultSkin() {
    static const auto skin = [] {
        auto m = std::make_shared<Material>("CharacterSkin");
        m->color = Color{0.95f, 0.72f, 0.55f, 1.0f};
        return m;
    }();
    return skin;
}

// Made in one construction batch, as a template is: every component wakes with its fields set.
RagdollCharacter RagdollCharacterBuilder::Build(World& world, const Options& options) {
    RagdollCharacter made;
    // Checked before BeginConstruction, so this early return cannot leave a construction batch
    // open. The caller gets a result whose pointers are all null.
    if (!options.rig || !options.poses || !options.controller) {
        Log::Error("RagdollCharacterBuilder: \"" + options.name + "\" needs a rig, poses and a controller");
        return made;
    }
    const auto& rig = options.rig;
    const AssetRef<HumanoidRig> rigAsset(rig->name, rig);
    world.BeginConstruction();
    made.root = world.CreateGameObject(options.name, options.parent);
    made.root->transform().SetPositionAndRotation(options.position, options.rotation);

    GameObject* skeleton = world.CreateGameObject("Skeleton", &made.root->transform());
    made.skeleton = &skeleton->transform();
    const BoneNodes nodes = rig->BuildSkeleton(world, made.skeleton);

    made.animator = made.root->AddComponent<Animator>();
    made.animator->SetController(options.controller, options.poses);
    made.animator->BindSkeleton(nodes);
    if (!options.state.empty()) made.animator->Play(options.state);

    made.ragdoll = made.root->AddComponent<RagdollHandle>();
    // RagdollHandle builds its bones on waking only if both rig and skeletonRoot are set, so both
    // must be filled in before EndConstruction.
    made.ragdoll->rig = rigAsset;
    made.ragdoll->skeletonRoot = made.skeleton;
    made.ragdoll->animator = made.animator;

    GameObject* body = world.CreateGameObject("Body", &made.root->transform());
    made.body = body->AddComponent<SkinnedMeshRenderer>();
    made.body->SetSharedMaterial(DefaultSkin());
    auto* skin = body->AddComponent<HumanoidBodySkin>();
    skin->rig = rigAsset;
    skin->skeletonRoot = made.skeleton;
    world.EndConstruction();
    return made;
}

}  // namespace engine
