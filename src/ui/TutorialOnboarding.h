#pragma once
#include "common/TutorialEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

// The tap and drag hints of the first two levels, on the HUD. For now its three slots: the game
// manager raises StartDragTutorial on every load of the second level, the weapons raise the
// stops at the first grab. The hints themselves come with the menus.
class TutorialOnboarding : public engine::Behaviour {
public:
    static inline engine::Event<>& StartDragTutorial = TutorialEvents::StartDragTutorial;
    static inline engine::Event<>& StopTapTutorial = TutorialEvents::StopTapTutorial;
    static inline engine::Event<>& StopDragTutorial = TutorialEvents::StopDragTutorial;
};
