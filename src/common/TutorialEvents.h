#pragma once
#include "platform/core/Event.h"

// The slots of the first levels' hints. They live down here so the weapons and the game manager
// raise them without knowing the HUD that shows the hints (TutorialOnboarding names them too).
class TutorialEvents {
public:
    TutorialEvents() = delete;

    static inline engine::Event<> StartDragTutorial;
    static inline engine::Event<> StopTapTutorial;
    static inline engine::Event<> StopDragTutorial;
};
