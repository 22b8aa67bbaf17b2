/*
 * Looks up a sky's material with a linear scan of the authored rows.
 */
#include "game/SkyboxData.h"

std::shared_ptr<const engine::Material> SkyboxData::GetSkybox(SkyBoxType type) const {
    for (const SkyBoxMapping& mapping : skyboxDatas)
        if (mapping.skyBoxType == type) return mapping.skyBoxMaterial.shared();
    return nullptr;
}
