/*
 * Carries play from one level to the next through events. A completed level starts a timer, the
 * timer asks for an interstitial, and the ad's callback loads the next level. Completions and
 * loads are counted, and comparing the two stops a repeated callback from skipping a level.
 */
#include "app/MenuStandIn.h"

#include "ads/AdsManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

void MenuStandIn::OnEnable() {
    EventManager::OnLevelComplete.Subscribe(this, &MenuStandIn::LevelCompleted);
    AdsManager::rewardUser.Subscribe(this, &MenuStandIn::RewardUser);
}

void MenuStandIn::OnDisable() {
    EventManager::OnLevelComplete.Unsubscribe(this, &MenuStandIn::LevelCompleted);
    AdsManager::rewardUser.Unsubscribe(this, &MenuStandIn::RewardUser);
}

// The gameplay scene may come after the splash: the level starts once its game manager is there.
void MenuStandIn::Update() {
    if (levelStarted_ || !GameManager::Instance) return;
    levelStarted_ = true;
    GameManager::Instance->StartLevel();
}

void MenuStandIn::LevelCompleted() {
    ++completed_;
    // With 2 levels stored as played this is level 3, and 3 % 3 == 0 asks for the ad.
    const int level = UserPrefs::LevelsPlayed() + 1;  // the level just completed
    if (AdsManager::Instance && level % kRewardedEvery == 0) {
        ++rewardedAsked_;
        AdsManager::Instance->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    }
    Invoke(&MenuStandIn::AskForInterstitial, kNextLevelDelay);
}

void MenuStandIn::AskForInterstitial() {
    if (!AdsManager::Instance) {
        LoadNextLevel();
        return;
    }
    // The callback may run after this component is destroyed, so it tests a Ref instead of using a
    // bare this.
    engine::Ref<MenuStandIn> self(this);
    AdsManager::Instance->ShowInterstitialAd(RewardsType::None, [self] {
        if (self) self->LoadNextLevel();
    }, "NextLevel", false);
}

void MenuStandIn::LoadNextLevel() {
    // One completion allows one load: after the first, loads_ and completed_ are both 1, and a
    // second call stops here.
    if (loads_ >= completed_) {
        ++extraLoads_;
        engine::Log::Error("MenuStandIn: a next level was asked for twice for one completed level; ignored");
        return;
    }
    ++loads_;
    if (GameManager::Instance) GameManager::Instance->LoadNextLevel();
    else engine::Log::Error("MenuStandIn: the GameManager is gone; the next level cannot load");
}

void MenuStandIn::RewardUser(RewardsType reward) {
    if (reward != RewardsType::Cash) return;
    ++rewardsPaid_;
}
