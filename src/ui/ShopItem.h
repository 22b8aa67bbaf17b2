#pragma once
#include "common/WeaponType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// One weapon of the shop, in one of four states: owned (select), equipped (selected tag), locked
// and affordable (buy), locked and too dear (ad).
class ShopItem : public engine::Behaviour {
public:
    WeaponType type = WeaponType::None;
    int price = 0;
    engine::Ref<engine::Text> title, priceTxt;
    engine::Ref<engine::Button> rAdButton, buyButton, selectButton;
    engine::Ref<engine::GameObject> selectedTag, lockedLabel;
    engine::Ref<engine::GameObject> tutorialObj;  // the shop tutorial's pointer (the punch only)
    engine::Ref<engine::Button> tutorialBuyBtn;   // the shop tutorial's free purchase

    void RefreshDetails();
    // Too dear: the cash panel opens over the shop. Else spends, unlocks and equips.
    void Purchase();
    void SelectWeapon();  // equips it, announces it and closes the shop
    // The shop tutorial's step in the shop, on the punch entry only: its free button, lifted
    // above the dimming, gives the punch away.
    void StartTutorialStep2();
    void CompleteTutorialStep2();

    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeFreePunch();
};
