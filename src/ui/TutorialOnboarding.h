#pragma once
#include "common/TutorialEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The tap and drag hints of the first two levels, on the HUD: a pulsing tap hint on the first
// level and a drag hint on the second (shown again at every load of it), each ended by the
// player's first grab; the weapons button stays hidden meanwhile.
class TutorialOnboarding : public engine::Behaviour {
public:
    static constexpr float kTapDelay = 0.5f;  // game seconds before the tap hint shows
    static constexpr float kPulseScale = 1.4f;
    static constexpr float kPulseSeconds = 0.5f;  // each way

    static inline engine::Event<>& StartDragTutorial = TutorialEvents::StartDragTutorial;
    static inline engine::Event<>& StopTapTutorial = TutorialEvents::StopTapTutorial;
    static inline engine::Event<>& StopDragTutorial = TutorialEvents::StopDragTutorial;

    engine::Ref<engine::GameObject> weaponBtn;
    engine::Ref<engine::GameObject> tapIcon, tapText;    // "Tap Tut"
    engine::Ref<engine::GameObject> dragIcon, dragText;  // "Drag Tut"

    void StartTapTutorial();
    void DisableTapTutorial();   // heard on StopTapTutorial
    void EnableDragTutorial();   // heard on StartDragTutorial
    void DisableDragTutorial();  // heard on StopDragTutorial

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ShowTapHint();
};
