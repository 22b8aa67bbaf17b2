#pragma once
#include "platform/anim/BoneId.h"
#include "platform/ragdoll/DismemberMode.h"

namespace engine {

class BoneHandle;
class RagdollHandle;

// A ragdoll's dismemberment feature (RagdollHandle::dismemberment()). A bone taken off in
// Disconnect mode loses its joint to its parent: it and everything hanging on it become a loose,
// limp piece under physics alone (even while the rest stands), still bones of the ragdoll
// (pushes, contacts and rigidbodies() include them). The anchor bone has no parent joint and
// cannot be taken off.
class RagdollDismemberment {
public:
    explicit RagdollDismemberment(RagdollHandle& owner) : owner_(owner) {}

    // False (one warning) for a bone of another ragdoll, the anchor, or one already cut off.
    bool Dismember(BoneHandle& bone, DismemberMode mode = DismemberMode::Disconnect);
    bool Dismember(BoneId bone, DismemberMode mode = DismemberMode::Disconnect);
    bool IsDismembered(BoneId bone) const;  // its own joint was cut

private:
    RagdollHandle& owner_;
};

}  // namespace engine
