#include "platform/ragdoll/RagdollCharacterBuilder.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidDefaults.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ragdoll/HumanoidBodyMesh.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

std::shared_ptr<const HumanoidRig> RagdollCharacterBuilder::DefaultRig() {
    static const auto rig = std::make_shared<const HumanoidRig>(HumanoidDefaults::Rig());
    return rig;
}

std::shared_ptr<const PoseLibrary> RagdollCharacterBuilder::DefaultPoses() {
    static const auto poses = std::make_shared<const PoseLibrary>(HumanoidDefaults::Poses());
    return poses;
}

std::shared_ptr<const AnimatorController> RagdollCharacterBuilder::DefaultController() {
    static const auto controller = std::make_shared<const AnimatorController>(HumanoidDefaults::Controller());
    return controller;
}

std::shared_ptr<Mesh> RagdollCharacterBuilder::DefaultBodyMesh() {
    static const auto mesh = HumanoidBodyMesh::Build(*DefaultRig());
    return mesh;
}

std::shared_ptr<Material> RagdollCharacterBuilder::DefaultSkin() {
    static const auto skin = [] {
        auto m = std::make_shared<Material>("CharacterSkin");
        m->color = Color{0.95f, 0.72f, 0.55f, 1.0f};
        return m;
    }();
    return skin;
}

RagdollCharacter RagdollCharacterBuilder::Build(World& world, const Options& options) {
    RagdollCharacter made;
    const auto rig = options.rig ? options.rig : DefaultRig();
    made.root = world.CreateGameObject(options.name, options.parent);
    made.root->transform().SetPositionAndRotation(options.position, options.rotation);

    GameObject* skeleton = world.CreateGameObject("Skeleton", &made.root->transform());
    made.skeleton = &skeleton->transform();
    const BoneNodes nodes = rig->BuildSkeleton(world, made.skeleton);

    made.animator = made.root->AddComponent<Animator>();
    made.animator->SetController(DefaultController(), DefaultPoses());
    made.animator->BindSkeleton(nodes);
    if (!options.state.empty()) made.animator->Play(options.state);

    GameObject* body = world.CreateGameObject("Body", &made.root->transform());
    made.body = body->AddComponent<SkinnedMeshRenderer>();
    made.body->SetSharedMesh(options.rig ? HumanoidBodyMesh::Build(*rig) : DefaultBodyMesh());
    made.body->SetSharedMaterial(DefaultSkin());
    std::vector<SceneNode*> bones;
    for (const RigBone& b : rig->bones) bones.push_back(nodes.count(b.id) ? nodes.at(b.id) : nullptr);
    made.body->SetBones(bones);
    made.body->SetRootBone(nodes.count(BoneId::Hips) ? nodes.at(BoneId::Hips) : nullptr);

    made.ragdoll = made.root->AddComponent<RagdollHandle>();
    made.ragdoll->Setup(rig, made.skeleton, made.animator);
    return made;
}

}  // namespace engine
