/*
 * Checks requests to cut a bone off and passes them to the owning ragdoll, which does the cutting
 * and holds the resulting state.
 */
#include "platform/ragdoll/RagdollDismemberment.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"

namespace engine {

bool RagdollDismemberment::Dismember(BoneHandle& bone, DismemberMode mode) {
    // Disconnect uses the bone's index on the owner's own parts, so a bone of another ragdoll
    // would cut the wrong one.
    if (bone.ragdoll() != &owner_) {
        Log::Warning("RagdollDismemberment on '" + owner_.gameObject().name + "': bone '" + bone.gameObject().name +
                     "' belongs to another ragdoll; nothing cut");
        return false;
    }
    switch (mode) {
        case DismemberMode::Disconnect: return owner_.Disconnect(bone);
    }
    return false;
}

bool RagdollDismemberment::Dismember(BoneId id, DismemberMode mode) {
    BoneHandle* bone = owner_.GetBone(id);
    if (!bone) {
        Log::Warning("RagdollDismemberment on '" + owner_.gameObject().name + "': no bone " + EnumName(id) +
                     "; nothing cut");
        return false;
    }
    return Dismember(*bone, mode);
}

bool RagdollDismemberment::IsDismembered(BoneId id) const {
    const BoneHandle* bone = owner_.GetBone(id);
    // Bones further down a loose piece are disconnected too but still have a parent bone, which
    // tells them from the one that was cut.
    return bone && bone->isDisconnected() && !bone->parentBone();
}

}  // namespace engine
