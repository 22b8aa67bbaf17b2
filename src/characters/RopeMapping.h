#pragma once
#include "common/RopeType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The look of one rope on a held bone: a child of the bone's hit object, shown when that rope
// holds the bone.
struct RopeMapping {
    RopeType ropeType = RopeType::None;
    engine::Ref<engine::GameObject> objToEnable;  // the rope's variant

    // Activates the variant; one warning when the mapping names no object.
    void EnableRopeHitMesh() const;
};
