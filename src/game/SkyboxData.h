#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/AssetRef.h"
#include "platform/core/EnumNames.h"
#include "platform/render/Material.h"

// The skies a level may ask for.
enum class SkyBoxType : int32_t {
    Type1 = 0,
    Type2 = 1,
    Type3 = 2,
    Type4 = 3,
    Type5 = 4,
};

ENGINE_ENUM_NAMES(SkyBoxType, {SkyBoxType::Type1, "Type1"}, {SkyBoxType::Type2, "Type2"}, {SkyBoxType::Type3, "Type3"},
                  {SkyBoxType::Type4, "Type4"}, {SkyBoxType::Type5, "Type5"});

// One row of the sky table.
struct SkyBoxMapping {
    SkyBoxType skyBoxType = SkyBoxType::Type1;
    engine::AssetRef<engine::Material> skyBoxMaterial;  // a sky material asset
};

// The sky table (authored asset "SkyboxData").
struct SkyboxData {
    std::vector<SkyBoxMapping> skyboxDatas;

    // The material of the first row of that type; none when no row has it.
    std::shared_ptr<const engine::Material> GetSkybox(SkyBoxType type) const;
};
