#pragma once
#include <vector>

#include "characters/RopeMapping.h"
#include "common/RopeType.h"
#include "platform/anim/BoneId.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// What a character shows while a rope holds one of its bones: the bone's hit object (normally
// inactive) and, under it, one variant per rope look.
struct BoneMapping {
    engine::BoneId boneID = engine::BoneId::Unknown;
    engine::Ref<engine::GameObject> objToEnable;  // shown while the bone is held
    std::vector<RopeMapping> ropeMapping;         // the variants by rope

    // Activates objToEnable, then every variant of `ropeType`; returns objToEnable (null, with
    // one warning, when the mapping names none: its variants are still shown).
    engine::GameObject* EnableHitMesh(RopeType ropeType) const;
};
