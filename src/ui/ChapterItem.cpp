/*
 * Runs one chapter entry, from its look to its click and its ad reward. A click on an unlocked
 * weapon equips it and closes the panel; a click on a locked one asks for a rewarded ad and marks
 * this entry as waiting. The reward arrives through AdsManager::rewardUser, which other entries
 * hear too, so the mark decides who unlocks. Both subscriptions last only while the entry is
 * enabled.
 */
#include "ui/ChapterItem.h"

#include <string>

#include "ads/AdsManager.h"
#include "audio/HapticType.h"
#include "audio/SoundManager.h"
#include "audio/VibrationManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/GAManager.h"
#include "ui/UI_ChapterSelection.h"

namespace {

void Play(ClipType clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(clip, 1);
}

}  // namespace

void ChapterItem::OnEnable() {
    AdsManager::rewardUser.Subscribe(this, &ChapterItem::RewardUser);
    if (button) button->onClick.AddListener(this, &ChapterItem::OnClickChapter);
    UpdateDetails();
}

void ChapterItem::OnDisable() {
    if (button) button->onClick.RemoveListener(this, &ChapterItem::OnClickChapter);
    AdsManager::rewardUser.Unsubscribe(this, &ChapterItem::RewardUser);
}

bool ChapterItem::IsUnlocked() const {
    // None is ruled out first, so the coming-soon slot counts as locked whatever the store holds.
    return type != WeaponType::None && UserPrefs::Instance && UserPrefs::Instance->IsUnlockedWeapon(type);
}

void ChapterItem::UpdateDetails() {
    if (type == WeaponType::None) {
        if (comingSoon) comingSoon->SetActive(true);
        return;
    }
    if (!IsUnlocked()) {
        if (lockedLabel) lockedLabel->SetActive(true);
        return;
    }
    if (lockedLabel) lockedLabel->SetActive(false);
    // The equipped weapon is stored by name, hence the comparison with the enum's name.
    if (selectedImage && UserPrefs::Instance && UserPrefs::Instance->GetEquippedWeapon() == engine::EnumName(type)) {
        engine::Image* image = selectedImage.get();
        // The colour is read afresh at each step and only its alpha replaced, so the tint is kept.
        engine::Tweens::To([image] { return image->color().a; },
                           [image](float a) {
                               engine::Color c = image->color();
                               c.a = a;
                               image->SetColor(c);
                           },
                           1.0f, kSelectedFade)
            .SetTarget(&image->gameObject());
    }
}

void ChapterItem::OnClickChapter() {
    if (IsUnlocked()) {
        SelectWeapon();
        if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(HapticType::Success);
        return;
    }
    // The coming-soon slot also fails IsUnlocked and would otherwise ask for an ad with nothing to
    // unlock.
    if (type == WeaponType::None) return;
    GAManager::Instance()->NewDesignEvent("Gameplay:ChapterSelection:Unlock:" + std::string(engine::EnumName(type)) +
                                          ":Click");
    // Only the entry whose ad was asked for last may take the reward.
    if (auto* panel = GetComponentInParent<UI_ChapterSelection>()) panel->ClearAdRequests();
    if (AdsManager::Instance)
        AdsManager::Instance->ShowRewardedAd(RewardsType::ChapterUnlock, kAdPlacement, nullptr, false);
    // Set after the panel has cleared the requests, so that this entry's own mark survives.
    _rAdRequested = true;
}

void ChapterItem::SelectWeapon() {
    Play(ClipType::UI_Click);
    if (UserPrefs::Instance) UserPrefs::Instance->SetEquippedWeapon(type);
    EventManager::OnWeaponSelect.Raise();
    // Closing the panel comes last, after the choice is stored and announced to the listeners.
    if (auto* panel = GetComponentInParent<UI_ChapterSelection>()) engine::Destroy(&panel->gameObject());
}

void ChapterItem::RewardUser(RewardsType reward) {
    // Rewards of other kinds and those meant for another chapter end here.
    if (reward != RewardsType::ChapterUnlock || !_rAdRequested) return;
    if (UserPrefs::Instance) UserPrefs::Instance->SetUnlockedWeapon(type);
    UpdateDetails();
    Play(ClipType::PurchaseSuccess);
    GAManager::Instance()->NewDesignEvent("Gameplay:ChapterSelection:Unlock:" + std::string(engine::EnumName(type)) +
                                          ":Claim");
}
