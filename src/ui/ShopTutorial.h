#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// The once-only shop tutorial, on the HUD: from the start of the fourth level it dims the
// screen and points at the weapon button; in the shop the punch entry gives the punch away
// (ShopItem's second step), which completes it for good.
class ShopTutorial : public engine::Behaviour {
public:
    static constexpr int kHighlightSortOrder = 1000;
    static constexpr float kStepOneDelay = 1.0f;  // real seconds

    static inline ShopTutorial* Instance = nullptr;
    static inline bool isTutorialActive = false;

    engine::Ref<engine::Button> weaponHudBtn;           // the HUD's weapon button
    engine::Ref<engine::GameObject> weaponHudHandIcon;  // the pointing hand
    engine::Ref<engine::Image> tutorialOverlay;         // the full-screen dimming image

    // Does nothing once completed; reports "not required" while the punch is already unlocked.
    void StartTutorial();
    void StartTutorialStep1();
    void CompleteTutorialStep1();  // a click handler of the weapon button during step 1
    void CompleteTutorial();       // stored; the overlay goes
    // Lifts obj above the overlay on a nested canvas that takes its own hits.
    engine::Routine HighlightObject(engine::GameObject& obj);
    void ClearHighlightedObject(engine::GameObject& obj);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowStepOne();
    void FadeOverlay(float alpha, float delay);
};
