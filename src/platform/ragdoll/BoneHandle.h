#pragma once
#include <vector>

#include "platform/anim/BoneId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

class Collider;
class RagdollHandle;
class Rigidbody;

// One physical bone of a ragdoll: sits on the bone's object next to its Rigidbody and
// colliders (the object the physics reports and rays name). Made by RagdollHandle when it
// builds; game code reads it and never adds one itself. To take a bone away, destroy its object
// (its joints go first); removing the Rigidbody alone would leave a joint on a body that is gone.
class BoneHandle : public Component {
public:
    BoneId boneId() const { return id_; }
    RagdollHandle* ragdoll() const { return ragdoll_.get(); }  // null once the ragdoll is gone
    SceneNode* characterRoot() const;                          // the ragdoll's object's node
    Rigidbody* rigidbody() const { return body_.get(); }
    // The bone's colliders in the order they were made (today one per bone).
    std::vector<Collider*> colliders() const;
    Vec3 position() const;  // world position of the bone's origin (its joint to the parent)
    Quat rotation() const;
    // The animated bone this one follows (what the skinned body and attached props hang on).
    SceneNode* sourceBone() const;
    BoneHandle* parentBone() const;  // null for the anchor bone and for a cut-off bone
    bool isDisconnected() const;     // cut off the body (itself or a bone above it)

    void OnCollisionEnter(const Collision& contact) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RagdollHandle;
    friend class RagdollBoneFactory;

    BoneId id_ = BoneId::Unknown;
    int index_ = -1;
    Ref<RagdollHandle> ragdoll_;
    Ref<Rigidbody> body_;
    std::vector<Ref<Collider>> colliders_;
};

}  // namespace engine
