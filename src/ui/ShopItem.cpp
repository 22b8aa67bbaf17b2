/*
 * Drives one shop entry: which buttons it shows, buying, equipping and the tutorial's free punch.
 * RefreshDetails derives the look from UserPrefs each time, so no state of its own can drift from
 * the store. Buying and the free punch both unlock first and then go through SelectWeapon, which
 * equips the weapon, raises OnWeaponSelect and destroys the shop panel.
 */
#include "ui/ShopItem.h"

#include <string>

#include "audio/SoundManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GAManager.h"
#include "ui/CashManager.h"
#include "ui/ShopTutorial.h"
#include "ui/UIManager.h"
#include "ui/UI_Shop.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void ShopItem::OnEnable() {
    if (selectButton) selectButton->onClick.AddListener(this, &ShopItem::SelectWeapon);
    if (buyButton) buyButton->onClick.AddListener(this, &ShopItem::Purchase);
    RefreshDetails();
    // Has to follow RefreshDetails, which may show the buy or ad button that the tutorial step
    // hides.
    if (ShopTutorial::isTutorialActive) StartTutorialStep2();
}

void ShopItem::OnDisable() {
    if (selectButton) selectButton->onClick.RemoveAllListeners();
    if (buyButton) buyButton->onClick.RemoveAllListeners();
}

void ShopItem::RefreshDetails() {
    if (title) title->SetText(engine::EnumName(type));
    if (priceTxt) priceTxt->SetText(std::to_string(price));
    if (!UserPrefs::Instance) return;
    if (UserPrefs::Instance->IsUnlockedWeapon(type)) {
        Show(lockedLabel, false);
        Show(buyButton, false);
        Show(rAdButton, false);
        const bool equipped = UserPrefs::Instance->GetEquippedWeapon() == engine::EnumName(type);
        Show(selectButton, !equipped);
        Show(selectedTag, equipped);
        return;
    }
    Show(selectButton, false);
    Show(selectedTag, false);
    Show(lockedLabel, true);
    // An exact match is enough: at price 500, a balance of 500 shows the buy button and 499 the ad
    // button.
    const bool affordable = UserPrefs::totalCash() >= price;
    Show(buyButton, affordable);
    Show(rAdButton, !affordable);
}

void ShopItem::Purchase() {
    // Checked again at the click, since the balance may have changed since the last refresh and
    // SpendCash does not check it.
    if (UserPrefs::totalCash() < price) {
        if (UIManager::Instance) UIManager::Instance->LoadPannel(UiPannels::UI_CashPanel);
        return;
    }
    // The coins fly to the buy button, or with no target when there is none.
    if (CashManager::Instance) CashManager::Instance->SpendCash(price, buyButton ? &buyButton->transform() : nullptr);
    if (UserPrefs::Instance) UserPrefs::Instance->SetUnlockedWeapon(type);
    SelectWeapon();
}

void ShopItem::SelectWeapon() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::UI_Click, 1);
    if (UserPrefs::Instance) UserPrefs::Instance->SetEquippedWeapon(type);
    EventManager::OnWeaponSelect.Raise();
    if (auto* shop = GetComponentInParent<UI_Shop>()) engine::Destroy(&shop->gameObject());
}

void ShopItem::StartTutorialStep2() {
    // Each entry calls this when enabled during the tutorial; only the punch goes on.
    if (!ShopTutorial::isTutorialActive || type != WeaponType::Punch) return;
    GAManager::Instance()->NewDesignEvent("Gameplay:Tutorial:Step:2:Start");
    Show(tutorialObj, true);
    if (tutorialBuyBtn) {
        // The button is made active before the highlight routine is started on it.
        tutorialBuyBtn->gameObject().SetActive(true);
        if (ShopTutorial::Instance) StartRoutine(ShopTutorial::Instance->HighlightObject(tutorialBuyBtn->gameObject()));
        tutorialBuyBtn->onClick.AddListener(this, &ShopItem::TakeFreePunch);
    }
    // Hides the paid and ad routes, leaving the free button as the way to get the punch.
    Show(buyButton, false);
    Show(rAdButton, false);
}

void ShopItem::TakeFreePunch() {
    // No cash is spent and the price is not looked at.
    if (UserPrefs::Instance) UserPrefs::Instance->SetUnlockedWeapon(type);
    SelectWeapon();  // the shop goes at the end of the frame, so the step still completes here
    CompleteTutorialStep2();
}

void ShopItem::CompleteTutorialStep2() {
    Show(tutorialObj, false);
    // Undoes the highlight started in StartTutorialStep2.
    if (tutorialBuyBtn && ShopTutorial::Instance)
        ShopTutorial::Instance->ClearHighlightedObject(tutorialBuyBtn->gameObject());
    GAManager::Instance()->NewDesignEvent("Gameplay:Tutorial:Step:2:Complete");
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::PurchaseSuccess, 1);
    // Ends the tutorial last, after the step's own event and sound have gone out.
    if (ShopTutorial::Instance) ShopTutorial::Instance->CompleteTutorial();
}
