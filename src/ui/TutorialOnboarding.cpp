/*
 * Shows the hint that fits the number of levels played and hides it when the matching stop event
 * arrives. The component listens to the shared tutorial events while it is enabled. Start either
 * schedules the tap hint or raises the drag event, which comes back to this component through its
 * own subscription. Both paths hide weaponBtn, and neither stop handler shows it again.
 */
#include "ui/TutorialOnboarding.h"

#include "common/UserPrefs.h"
#include "platform/tween/Tweens.h"

namespace {

// A reference not set in the scene is skipped, so callers need no test of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void TutorialOnboarding::OnEnable() {
    // Has to happen before Start, which raises StartDragTutorial and relies on this subscription
    // to show the drag hint.
    StartDragTutorial.Subscribe(this, &TutorialOnboarding::EnableDragTutorial);
    StopTapTutorial.Subscribe(this, &TutorialOnboarding::DisableTapTutorial);
    StopDragTutorial.Subscribe(this, &TutorialOnboarding::DisableDragTutorial);
}

void TutorialOnboarding::OnDisable() {
    StartDragTutorial.Unsubscribe(this, &TutorialOnboarding::EnableDragTutorial);
    StopTapTutorial.Unsubscribe(this, &TutorialOnboarding::DisableTapTutorial);
    StopDragTutorial.Unsubscribe(this, &TutorialOnboarding::DisableDragTutorial);
}

void TutorialOnboarding::Start() {
    // 0 levels played gives the tap hint, 1 the drag hint, and from 2 on neither is shown.
    if (UserPrefs::LevelsPlayed() == 0) StartTapTutorial();
    else if (UserPrefs::LevelsPlayed() == 1) StartDragTutorial.Raise();
}

void TutorialOnboarding::StartTapTutorial() {
    Show(weaponBtn, false);
    Invoke(&TutorialOnboarding::ShowTapHint, kTapDelay);
}

void TutorialOnboarding::ShowTapHint() {
    Show(tapIcon, true);
    Show(tapText, true);
    if (tapIcon)
        engine::Tweens::Scale(tapIcon->transform(), kPulseScale, kPulseSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialOnboarding::DisableTapTutorial() {
    CancelInvoke(&TutorialOnboarding::ShowTapHint);  // a grab before the hint showed ends it too
    Show(tapIcon, false);
    Show(tapText, false);
}

void TutorialOnboarding::EnableDragTutorial() {
    Show(weaponBtn, false);
    Show(dragIcon, true);
    Show(dragText, true);
}

void TutorialOnboarding::DisableDragTutorial() {
    Show(dragIcon, false);
    Show(dragText, false);
}
