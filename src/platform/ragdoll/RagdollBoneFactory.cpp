/*
 * Builds one physical bone at a time and describes where its source bone sits in the kept pose.
 * Each function works from its arguments alone and keeps nothing between calls. Make stands a
 * kinematic body at the source bone, adds the collider and passes both to the returned handle,
 * while PoseBone and ScaleRatio only compute values.
 */
#include "platform/ragdoll/RagdollBoneFactory.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ragdoll/BoneHandle.h"

namespace engine {
namespace {

// Box and sphere return early; a capsule, or a value outside the enum, reaches the code below the
// switch, so a collider is returned in every case.
Collider* AddCollider(GameObject& object, const RigBone& bone) {
    switch (bone.shape) {
        case RigShape::Box: {
            auto* box = object.AddComponent<BoxCollider>();
            box->SetCenter(bone.center);
            box->SetSize(bone.size);
            return box;
        }
        case RigShape::Sphere: {
            auto* ball = object.AddComponent<SphereCollider>();
            ball->SetCenter(bone.center);
            ball->SetRadius(bone.radius);
            return ball;
        }
        case RigShape::Capsule: break;
    }
    auto* capsule = object.AddComponent<CapsuleCollider>();
    capsule->SetCenter(bone.center);
    capsule->SetDirection(bone.direction);
    capsule->SetRadius(bone.radius);
    capsule->SetHeight(bone.height);
    return capsule;
}

}  // namespace

BoneHandle* RagdollBoneFactory::Make(World& world, SceneNode& container, const RigBone& bone, SceneNode& source,
                                     int layer, const RagdollSettings& settings) {
    GameObject* object = world.CreateGameObject("Ragdoll" + bone.name, &container);
    object->SetLayer(layer);
    object->transform().SetPositionAndRotation(source.position(), source.rotation());
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(bone.mass);
    body->SetIsKinematic(true);
    body->SetDrag(settings.boneDrag);
    body->SetAngularDrag(settings.boneAngularDrag);
    Collider* collider = AddCollider(*object, bone);
    btRigidBody* bullet = body->bulletBody();
    bullet->setRollingFriction(settings.rollingFriction);
    bullet->setSpinningFriction(settings.rollingFriction);
    auto* handle = object->AddComponent<BoneHandle>();
    handle->body_ = body;
    handle->colliders_.push_back(collider);
    return handle;
}

RagdollPose::Bone RagdollBoneFactory::PoseBone(SceneNode& source, SceneNode* parentSource, int parentIndex) {
    RagdollPose::Bone b;
    b.node = &source;
    // With no rig parent, or one that isn't above this node, the entry keeps its default parent
    // and no nodes in between.
    if (!parentSource || !source.IsChildOf(parentSource)) return b;
    b.parent = parentIndex;
    std::vector<NodeRef> chain;
    // Walks upwards but inserts at the front, so the chain reads from the top down: for parent, A,
    // B, source it holds A, B. It is empty when the source hangs directly on its parent.
    for (SceneNode* n = source.parent(); n && n != parentSource; n = n->parent()) chain.insert(chain.begin(), n);
    b.between = std::move(chain);
    return b;
}

Vec3 RagdollBoneFactory::ScaleRatio(Vec3 a, Vec3 b) {
    // A zero divisor gives 1 instead of infinity: (2, 3, 0) over (4, 0, 0) gives (0.5, 1, 1).
    auto div = [](float x, float y) { return y == 0 ? 1.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace engine
