/*
 * Answers questions about one ragdoll bone and passes its physics and lifetime events to the
 * ragdoll that owns the bookkeeping. The ragdoll is looked up again on each call; once it is gone,
 * queries return null or false and events are dropped.
 */
#include "platform/ragdoll/BoneHandle.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/ragdoll/RagdollHandle.h"

namespace engine {

SceneNode* BoneHandle::characterRoot() const {
    RagdollHandle* r = ragdoll_.get();
    return r ? &r->transform() : nullptr;
}

std::vector<Collider*> BoneHandle::colliders() const {
    std::vector<Collider*> out;
    // Colliders that no longer exist are skipped, so the result can be shorter than colliders_ and
    // positions in it may shift.
    for (const Ref<Collider>& c : colliders_)
        if (Collider* live = c.get()) out.push_back(live);
    return out;
}

Vec3 BoneHandle::position() const { return transform().position(); }

Quat BoneHandle::rotation() const { return transform().rotation(); }

// The source bone is looked up by bone id, while the parent and cut-off state go by index_.
SceneNode* BoneHandle::sourceBone() const {
    RagdollHandle* r = ragdoll_.get();
    return r ? r->GetSourceBone(id_) : nullptr;
}

BoneHandle* BoneHandle::parentBone() const {
    RagdollHandle* r = ragdoll_.get();
    return r ? r->ParentBoneOf(index_) : nullptr;
}

bool BoneHandle::isDisconnected() const {
    RagdollHandle* r = ragdoll_.get();
    return r && r->DisconnectedAt(index_);
}

void BoneHandle::OnCollisionEnter(const Collision& contact) {
    if (RagdollHandle* r = ragdoll_.get()) r->ReportContact(*this, contact);
}

void BoneHandle::OnDisable() {
    if (RagdollHandle* r = ragdoll_.get()) r->BoneDisabled(index_);
}

void BoneHandle::OnDestroy() {
    if (RagdollHandle* r = ragdoll_.get()) r->BoneGone(index_);
}

}  // namespace engine
