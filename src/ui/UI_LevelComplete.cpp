/*
 * Pays out a finished level's reward by one of two routes. Init stores the base reward and binds
 * both buttons, so it has to run before a claim can be made. The plain claim pays rewardCoins at
 * once; the ad claim freezes the pointer, asks for an ad and pays only when rewardUser is raised,
 * using the angle at which the pointer rests. Both routes end by scheduling ClosePanel.
 */
#include "ui/UI_LevelComplete.h"

#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "common/EventManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/CashManager.h"
#include "ui/PointerSwing.h"
#include "ui/UI_HudMain.h"

namespace {

void Play(ClipType clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(clip, 1);
}

}  // namespace

int UI_LevelComplete::Multiplier(float rot) {
    if (rot < 45) return 3;
    if (rot <= 85) return 2;
    if (rot < 135) return 5;
    if (rot <= 180) return 2;
    return 3;
}

void UI_LevelComplete::OnEnable() {
    EventManager::UIEvents::UI_Opened.Raise();
    AdsManager::rewardUser.Subscribe(this, &UI_LevelComplete::RewardOnRad);
}

void UI_LevelComplete::OnDisable() {
    AdsManager::rewardUser.Unsubscribe(this, &UI_LevelComplete::RewardOnRad);
    if (rAdClaim) rAdClaim->onClick.RemoveAllListeners();
    if (claimReward) claimReward->onClick.RemoveAllListeners();
    EventManager::UIEvents::UI_Closed.Raise();
}

void UI_LevelComplete::Init(int LevelNo, int baseReward) {
    if (levelText) levelText->SetText(UI_HudMain::LevelLabel(LevelNo + 1));
    if (cashText1) cashText1->SetText(std::to_string(baseReward));
    if (cashText2) cashText2->SetText(std::to_string(baseReward));
    rewardCoins = baseReward;
    if (rAdClaim) rAdClaim->onClick.AddListener(this, &UI_LevelComplete::RequestAD);
    if (claimReward) claimReward->onClick.AddListener(this, &UI_LevelComplete::RewardUser);
    Play(ClipType::LevelComplete);
    if (allItems) allItems->SetActive(true);
}

void UI_LevelComplete::StopPointer() {
    if (pointer) pointer->SetEnabled(false);
}

float UI_LevelComplete::PointerAngle() const { return pointer ? pointer->Angle() : 0.0f; }

void UI_LevelComplete::RequestAD() {
    // The pointer stops before the ad is requested because RewardOnRad reads its angle only later,
    // when the reward arrives.
    StopPointer();
    Play(ClipType::UI_Click);
    if (rAdClaim) rAdClaim->SetInteractable(false);
    // Nobody else opens this panel, so it asks for the ad itself; the reward comes on rewardUser.
    if (AdsManager::Instance)
        AdsManager::Instance->ShowRewardedAd(RewardsType::LevelCompletion, kAdPlacement, nullptr, false);
}

void UI_LevelComplete::RewardOnRad(RewardsType reward) {
    // UI_OTO and UI_Shop listen to the same event, so rewards of other types must be dropped here.
    if (reward != RewardsType::LevelCompletion) return;
    // A base reward of 50 with the pointer at 100° pays 50 * 5 = 250. Without a pointer the angle
    // counts as 0, which pays threefold.
    const int amount = CalculateReward(PointerAngle());
    if (CashManager::Instance) CashManager::Instance->CollectCash(amount, rAdClaim ? &rAdClaim->transform() : nullptr);
    if (claimReward) claimReward->SetInteractable(false);
    Invoke(&UI_LevelComplete::ClosePanel, kCloseDelay);
}

void UI_LevelComplete::RewardUser() {
    Play(ClipType::UI_Click);
    StopPointer();
    if (CashManager::Instance)
        CashManager::Instance->CollectCash(rewardCoins, claimReward ? &claimReward->transform() : nullptr);
    if (rAdClaim) rAdClaim->SetInteractable(false);
    if (claimReward) claimReward->SetInteractable(false);
    Invoke(&UI_LevelComplete::ClosePanel, kCloseDelay);
}

void UI_LevelComplete::ClosePanel() { engine::Destroy(&gameObject()); }
