#pragma once
#include <vector>

#include "platform/anim/BoneId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class RagdollDismemberment;
class RagdollHandle;
}  // namespace engine

// An authoring command for designers: cuts the listed bones off a ragdoll (each with what hangs
// on it) and scatters the body; nothing calls it in play.
class CharacterBreaker : public engine::Behaviour {
public:
    static constexpr float kScatter = 2;  // the largest impulse on an axis, per listed bone

    engine::Ref<engine::RagdollHandle> ragdoll;
    engine::RagdollDismemberment* _dismemberementManager = nullptr;  // the ragdoll's, from Start
    std::vector<engine::BoneId> boneID;                              // cut in this order

    void DismemberAllBones();

    void Start() override;
};
