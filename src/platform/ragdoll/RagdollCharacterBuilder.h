#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/PoseLibrary.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/render/Material.h"

namespace engine {

class Animator;
class GameObject;
class RagdollHandle;
class SceneNode;
class SkinnedMeshRenderer;
class World;

// What RagdollCharacterBuilder made.
struct RagdollCharacter {
    GameObject* root = nullptr;  // carries the RagdollHandle and the Animator
    RagdollHandle* ragdoll = nullptr;
    Animator* animator = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    SceneNode* skeleton = nullptr;  // "Skeleton": the source bones hang below it
};

// Makes a standing humanoid in code, laid out as content/characters/Character.json is:
//   root (Animator, RagdollHandle) ─┬─ Skeleton ─ Hips ─ Spine ─ ...   the animated source bones
//                                   ├─ Body (SkinnedMeshRenderer, HumanoidBodySkin)
//                                   └─ Ragdoll ─ RagdollHips, ...      the physical bones (built by the handle)
// For tests, benchmarks and tools that run without a character template; the rig, poses and
// controller are the caller's (the stock ones are content: bindings' HumanoidAssets reads them).
class RagdollCharacterBuilder {
public:
    struct Options {
        std::string name = "Character";
        Vec3 position;
        Quat rotation;
        SceneNode* parent = nullptr;
        std::string state = "StandIdle";  // animator state to play; "" plays the controller's default
        std::shared_ptr<const HumanoidRig> rig;
        std::shared_ptr<const PoseLibrary> poses;
        std::shared_ptr<const AnimatorController> controller;
    };

    // Nothing (one error line) without a rig, poses and controller.
    static RagdollCharacter Build(World& world, const Options& options);

    static std::shared_ptr<Material> DefaultSkin();
};

}  // namespace engine
