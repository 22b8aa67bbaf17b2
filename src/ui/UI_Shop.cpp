/*
 * Lets the player earn weapons by watching ads and keeps the entries current. Pressing an entry's
 * ad button stores that entry in _weaponOnrAd and requests the ad; the reward event carries only a
 * type, so RewardOnRAd relies on the stored entry to know which weapon to unlock. OnWeaponSelect
 * then refreshes the entries. Subscriptions last from OnEnable to OnDisable.
 */
#include "ui/UI_Shop.h"

#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "services/GAManager.h"
#include "ui/ShopItem.h"

namespace {

void Design(const std::string& event) { GAManager::Instance()->NewDesignEvent(event); }

}  // namespace

void UI_Shop::OnEnable() {
    AdsManager::rewardUser.Subscribe(this, &UI_Shop::RewardOnRAd);
    EventManager::UIEvents::UI_Opened.Raise();
    EventManager::OnWeaponSelect.Subscribe(this, &UI_Shop::UpdatePanel);
    if (crossBtn) crossBtn->onClick.AddListener(this, &UI_Shop::ClosePanel);
    for (const auto& item : items) {
        // An empty slot, or an entry without an ad button, gets no listener.
        if (!item || !item->rAdButton) continue;
        // Each listener captures its own copy of the Ref, so it still knows its entry after the
        // loop has moved on.
        engine::Ref<ShopItem> entry = item;
        item->rAdButton->onClick.AddListener(
            [this, entry] {
                // The entry must be stored before RequestAd runs, since RequestAd returns at once
                // when none is set.
                _weaponOnrAd = entry;
                RequestAd();
            },
            this);
    }
    Design("Gameplay:Shop:Open");
}

void UI_Shop::OnDisable() {
    if (crossBtn) crossBtn->onClick.RemoveAllListeners();
    EventManager::OnWeaponSelect.Unsubscribe(this, &UI_Shop::UpdatePanel);
    AdsManager::rewardUser.Unsubscribe(this, &UI_Shop::RewardOnRAd);
    EventManager::UIEvents::UI_Closed.Raise();
    Design("Gameplay:Shop:Close");
}

void UI_Shop::ClosePanel() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::UI_Click, 1);
    engine::Destroy(&gameObject());
}

void UI_Shop::RequestAd() {
    if (!_weaponOnrAd) return;
    Design("Gameplay:Shop:" + std::string(engine::EnumName(_weaponOnrAd->type)) + ":Click");
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardsType::Weapon, kAdPlacement, nullptr, false);
}

void UI_Shop::RewardOnRAd(RewardsType reward) {
    if (reward != RewardsType::Weapon) return;
    if (!_weaponOnrAd) {
        engine::Log::Warning(
            "UI_Shop: a weapon reward came while no entry of this shop asked for an ad; it is ignored");
        return;
    }
    ShopItem& item = *_weaponOnrAd;
    // The unlock is written before SelectWeapon, so the weapon is already owned when it is
    // selected.
    if (UserPrefs::Instance) UserPrefs::Instance->SetUnlockedWeapon(item.type);
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::PurchaseSuccess, 1);
    // The name is copied first so that the claim event after SelectWeapon need not touch the
    // entry, as selecting may close the shop.
    const std::string name = engine::EnumName(item.type);
    item.SelectWeapon();
    Design("Gameplay:Shop:" + name + ":Claim");
}

void UI_Shop::UpdatePanel() {
    for (const auto& item : items)
        if (item) item->RefreshDetails();
}
