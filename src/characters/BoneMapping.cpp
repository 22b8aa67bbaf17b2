/*
 * Activates a held bone's hit object together with its matching rope variants.
 */
#include "characters/BoneMapping.h"

#include "platform/core/Log.h"

engine::GameObject* BoneMapping::EnableHitMesh(RopeType ropeType) const {
    if (objToEnable) objToEnable->SetActive(true);
    else engine::Log::Warning("BoneMapping for " + engine::EnumName(boneID) + ": no objToEnable; nothing shown");
    // The loop does not stop at a match, so several entries for one rope are all shown.
    for (const RopeMapping& mapping : ropeMapping)
        if (mapping.ropeType == ropeType) mapping.EnableRopeHitMesh();
    return objToEnable.get();
}
