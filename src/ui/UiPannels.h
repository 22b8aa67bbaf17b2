#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// The menu panels. Each name is also the resource name of the panel's template.
enum class UiPannels : int32_t {
    UI_SettingsPanel = 0,
    UI_LevelComplete = 1,
    UI_ShopPanel = 2,
    UI_OTO = 3,
    UI_ChapterSelection = 4,
    UI_CashPanel = 5,
};

ENGINE_ENUM_NAMES(UiPannels, {UiPannels::UI_SettingsPanel, "UI_SettingsPanel"},
                  {UiPannels::UI_LevelComplete, "UI_LevelComplete"}, {UiPannels::UI_ShopPanel, "UI_ShopPanel"},
                  {UiPannels::UI_OTO, "UI_OTO"}, {UiPannels::UI_ChapterSelection, "UI_ChapterSelection"},
                  {UiPannels::UI_CashPanel, "UI_CashPanel"});
