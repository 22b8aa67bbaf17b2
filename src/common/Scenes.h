#pragma once
#include "platform/core/EnumNames.h"

// The scenes by build index.
enum class Scenes {
    Splash = 0,    // start-up and consent
    Gameplay = 1,  // everything else
};

ENGINE_ENUM_NAMES(Scenes, {Scenes::Splash, "Splash"}, {Scenes::Gameplay, "Gameplay"});
