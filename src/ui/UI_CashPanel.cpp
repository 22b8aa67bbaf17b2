/*
 * Offers cash for a rewarded ad and pays it when the ad service reports the reward. The button
 * only asks for the ad; the payment arrives separately through rewardUser, which the panel hears
 * from Awake until it is destroyed. Paying and closing both end in destroying the object, and
 * OnDestroy then undoes what Awake set up.
 */
#include "ui/UI_CashPanel.h"

#include "ads/AdsManager.h"
#include "audio/HapticType.h"
#include "audio/SoundManager.h"
#include "audio/VibrationManager.h"
#include "common/EventManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "services/GAManager.h"
#include "ui/CashManager.h"

namespace {

void Play(ClipType clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(clip, 1);
}

void Design(const char* event) { GAManager::Instance()->NewDesignEvent(event); }

}  // namespace

void UI_CashPanel::Awake() {
    AdsManager::rewardUser.Subscribe(this, &UI_CashPanel::RewardUser);
    if (rAdSelectionButton) rAdSelectionButton->onClick.AddListener(this, &UI_CashPanel::RadCall);
    if (closeButton) closeButton->onClick.AddListener(this, &UI_CashPanel::Close);
    // Paired with UI_Closed in OnDestroy, so each panel counts as open once for its whole life,
    // even if it is disabled in between.
    EventManager::UIEvents::UI_Opened.Raise();
}

void UI_CashPanel::Start() {
    Design("Gameplay:CashPanel:Show");
    Play(ClipType::UI_Click);
}

void UI_CashPanel::OnDestroy() {
    AdsManager::rewardUser.Unsubscribe(this, &UI_CashPanel::RewardUser);
    // Clears the whole list, including handlers added to these buttons by others.
    if (rAdSelectionButton) rAdSelectionButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    EventManager::UIEvents::UI_Closed.Raise();
}

void UI_CashPanel::RadCall() {
    Play(ClipType::UI_Click);
    Design("Gameplay:CashPanel:Click");
    // Nothing is paid here: an ad that ends without a reward leaves the panel open for another
    // try.
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardsType::Cash, kPlacement, nullptr, false);
}

void UI_CashPanel::RewardUser(RewardsType reward) {
    // The event is shared by all rewards, so one earned elsewhere must neither pay cash nor close
    // this panel.
    if (reward != RewardsType::Cash) return;
    if (CashManager::Instance)
        CashManager::Instance->CollectCash(cashReward, rAdSelectionButton ? &rAdSelectionButton->transform() : nullptr);
    Design("Gameplay:CashPanel:Claim");
    if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(HapticType::Success);
    Play(ClipType::PurchaseSuccess);
    engine::Destroy(&gameObject());
}

void UI_CashPanel::Close() {
    Play(ClipType::UI_Click);
    Design("Gameplay:CashPanel:Closed");
    engine::Destroy(&gameObject());
}
