/*
 * Offers one weapon the player lacks in return for a rewarded ad. Awake subscribes to the reward
 * event and picks the offer; RadCall only requests the ad, and RewardUser does the unlocking when
 * the matching reward is raised. selectedOffer links the two halves: it is empty until a pick
 * succeeds. Claiming and closing both destroy the panel.
 */
#include "ui/UI_OTO.h"

#include "ads/AdsManager.h"
#include "audio/HapticType.h"
#include "audio/SoundManager.h"
#include "audio/VibrationManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GAManager.h"

namespace {

void Play(ClipType clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(clip, 1);
}

void Design(const char* event) { GAManager::Instance()->NewDesignEvent(event); }

// Without a UserPrefs instance no weapon counts as owned, so the whole offer list stays eligible.
bool Owned(WeaponType type) { return UserPrefs::Instance && UserPrefs::Instance->IsUnlockedWeapon(type); }

}  // namespace

void UI_OTO::Awake() {
    AdsManager::rewardUser.Subscribe(this, &UI_OTO::RewardUser);
    if (rAdSelectionButton) rAdSelectionButton->onClick.AddListener(this, &UI_OTO::RadCall);
    if (closeButton) closeButton->onClick.AddListener(this, &UI_OTO::Close);
    SelectRandomOffer();
    Play(ClipType::PurchaseSuccess);
    EventManager::UIEvents::UI_Opened.Raise();
}

void UI_OTO::Start() { Design("Gameplay:OTO:Show"); }

void UI_OTO::OnDestroy() {
    AdsManager::rewardUser.Unsubscribe(this, &UI_OTO::RewardUser);
    if (rAdSelectionButton) rAdSelectionButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    EventManager::UIEvents::UI_Closed.Raise();
}

void UI_OTO::SelectRandomOffer() {
    // Walks from the back because erase shifts later entries down, and those have been checked
    // already. With three offers i takes 2, 1, 0; with none the body does not run.
    for (size_t i = offers.size(); i-- > 0;)
        if (Owned(offers[i].type)) offers.erase(offers.begin() + static_cast<std::ptrdiff_t>(i));
    // selectedOffer stays empty on this path, and RewardUser tests for that before it reads the
    // offer.
    if (offers.empty()) {
        engine::Destroy(&gameObject());
        return;
    }
    // The index stays within the list only as long as Range excludes its upper bound. The offer is
    // copied, so it does not depend on the list afterwards.
    selectedOffer = offers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(offers.size())))];
    if (icon) icon->SetText(selectedOffer->icon);
    if (title) title->SetText(engine::EnumName(selectedOffer->type));
}

void UI_OTO::RadCall() {
    Play(ClipType::UI_Click);
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardsType::OTO, kPlacement, nullptr, false);
    Design("Gameplay:OTO:Click");
}

void UI_OTO::RewardUser(RewardsType reward) {
    if (reward != RewardsType::OTO || !selectedOffer) return;
    if (UserPrefs::Instance) {
        // The weapon is unlocked and equipped before OnWeaponSelect is raised, so listeners such
        // as UI_Shop::UpdatePanel refresh from the new state.
        UserPrefs::Instance->SetUnlockedWeapon(selectedOffer->type);
        UserPrefs::Instance->SetEquippedWeapon(selectedOffer->type);
    }
    EventManager::OnWeaponSelect.Raise();
    if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(HapticType::Success);
    Play(ClipType::PurchaseSuccess);
    Design("Gameplay:OTO:Claim");
    engine::Destroy(&gameObject());
}

void UI_OTO::Close() {
    Play(ClipType::UI_Click);
    Design("Gameplay:OTO:Skip");
    engine::Destroy(&gameObject());
}
