/*
 * Runs the first step of the shop tutorial on the HUD. StartTutorial decides from the saved
 * progress whether there is anything to teach, then step 1 waits, lifts the weapon button above a
 * darkening overlay and listens for its click. That click undoes the lift, stops listening and
 * restarts the fade for what follows. The waits are routines, so objects can go away in between,
 * and the code looks at its references again after them.
 */
#include "ui/ShopTutorial.h"

#include "common/UserPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "services/GAManager.h"

namespace {

constexpr float kOverlayFadeSeconds = 0.5f;

void Design(const char* id) { GAManager::Instance()->NewDesignEvent(id); }

}  // namespace

void ShopTutorial::Awake() {
    // The first instance keeps the slot. A later one destroys its own object and returns before
    // touching Instance.
    if (Instance) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void ShopTutorial::OnDestroy() {
    // A rejected duplicate is destroyed too, and without this test it would clear the pointer to
    // the surviving instance.
    if (Instance == this) Instance = nullptr;
}

void ShopTutorial::StartTutorial() {
    if (!UserPrefs::Instance) {
        engine::Log::Warning("ShopTutorial: no UserPrefs to read the tutorial's progress from");
        return;
    }
    if (UserPrefs::Instance->IsShopTutorialCompleted()) return;
    // Owning the punch leaves nothing to teach. Only the event is sent and no completion is
    // stored, so a later call reports it again.
    if (UserPrefs::Instance->IsUnlockedWeapon(WeaponType::Punch)) {
        Design("Gameplay:Tutorial:NotRequired");
        return;
    }
    isTutorialActive = true;
    Design("Gameplay:Tutorial:Start");
    StartTutorialStep1();
}

void ShopTutorial::StartTutorialStep1() {
    Design("Gameplay:Tutorial:Step:1:Start");
    StartRoutine(ShowStepOne());
}

engine::Routine ShopTutorial::ShowStepOne() {
    // Real seconds, so a slowed or stopped game clock does not hold the step back.
    co_await engine::RealSeconds{kStepOneDelay};
    // Started as a routine of its own because it takes three frames, while the hand, the listener
    // and the overlay below are set up without waiting for it.
    if (weaponHudBtn) StartRoutine(HighlightObject(weaponHudBtn->gameObject()));
    if (weaponHudHandIcon) weaponHudHandIcon->SetActive(true);
    if (weaponHudBtn) weaponHudBtn->onClick.AddListener(this, &ShopTutorial::CompleteTutorialStep1);
    if (tutorialOverlay) tutorialOverlay->gameObject().SetActive(true);
    // The fade waits 0.35 s and takes 0.5 s, so the screen is fully dimmed 0.85 game seconds after
    // the button is lifted.
    FadeOverlay(0.85f, 0.35f);
}

void ShopTutorial::CompleteTutorialStep1() {
    Design("Gameplay:Tutorial:Step:1:Complete");
    if (weaponHudHandIcon) weaponHudHandIcon->SetActive(false);
    if (weaponHudBtn) {
        ClearHighlightedObject(weaponHudBtn->gameObject());
        // Taking the handler off makes the step complete once; later clicks on the button no
        // longer reach it.
        weaponHudBtn->onClick.RemoveListener(this, &ShopTutorial::CompleteTutorialStep1);
    }
    // FadeOverlay drops the alpha to 0 at once, so the dimming clears on the click, stays away for
    // 1 s and is back at 0.8 after 1.5 s.
    FadeOverlay(0.8f, 1.0f);
}

// From transparent to `alpha`, after `delay` game seconds.
void ShopTutorial::FadeOverlay(float alpha, float delay) {
    engine::Image* overlay = tutorialOverlay.get();
    if (!overlay) {
        engine::Log::Warning("ShopTutorial: no tutorialOverlay to fade");
        return;
    }
    engine::Color color = overlay->color();
    // Cleared before the tween is made, so the overlay is already transparent during the delay and
    // not only when the fade begins.
    color.a = 0;
    overlay->SetColor(color);
    engine::Tweens::To([overlay] { return overlay->color().a; },
                       [overlay](float a) {
                           engine::Color c = overlay->color();
                           c.a = a;
                           overlay->SetColor(c);
                       },
                       alpha, kOverlayFadeSeconds)
        .SetDelay(delay)
        .SetTarget(overlay);
}

engine::Routine ShopTutorial::HighlightObject(engine::GameObject& obj) {
    // A counted reference in place of the plain one: obj may be destroyed during the waits below,
    // and target then tests as null.
    engine::Ref<engine::GameObject> target = &obj;
    if (obj.GetComponent<engine::Canvas>()) {
        engine::Log::Error("Shop Tutorial Canvas was Null");
        co_return;
    }
    engine::Ref<engine::Canvas> canvas = obj.AddComponent<engine::Canvas>();
    co_await engine::NextFrame{};
    if (!target) co_return;
    target->AddComponent<engine::GraphicRaycaster>();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The canvas is tested separately from the object, since ClearHighlightedObject can remove it
    // while the object lives on.
    if (!canvas) co_return;
    // The order takes effect through the override: with it the nested canvas is sorted by its own
    // number, 1000, and not by its parent's.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kHighlightSortOrder);
}

void ShopTutorial::ClearHighlightedObject(engine::GameObject& obj) {
    engine::Canvas* canvas = obj.GetComponent<engine::Canvas>();
    // No canvas means nothing was lifted, so calling this on a plain object changes nothing.
    if (!canvas) return;
    // The raycaster goes first because it works on the canvas destroyed after it.
    if (auto* raycaster = obj.GetComponent<engine::GraphicRaycaster>()) engine::Destroy(raycaster);
    engine::Destroy(canvas);
}
