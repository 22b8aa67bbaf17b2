#pragma once
#include "ads/RewardsType.h"
#include "platform/core/Component.h"

// Does the jobs of the chapter panel, the HUD and the cash panel that play cannot go without,
// until those menus exist, and nothing else: it starts the level for the stored progress once the
// gameplay scene runs, after the splash (the chapter panel does it when it closes); 2.25 s after each completed
// level it asks the ad service for an interstitial whose close (or refusal) loads the next level
// (the HUD does it after its banner and fade); and after every third level (3, 6, ...) it asks for a
// rewarded cash ad, as the cash panel offers one, and counts the rewards that come (paying them is
// the panel's). The menus take these over; then the game
// session stops adding this.
class MenuStandIn : public engine::Behaviour {
public:
    static constexpr float kNextLevelDelay = 2.25f;  // game seconds, the HUD's banner and fade
    static constexpr int kRewardedEvery = 3;         // completed levels

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void LevelCompleted();  // heard on EventManager::OnLevelComplete
    void AskForInterstitial();
    void LoadNextLevel();
    void RewardUser(RewardsType reward);  // heard on AdsManager::rewardUser

    // What happened, for the fault matrix: each completed level must load the next exactly once.
    int levelsCompleted() const { return completed_; }
    int nextLevelLoads() const { return loads_; }
    int extraLoads() const { return extraLoads_; }  // a closed callback run twice
    int rewardedAsked() const { return rewardedAsked_; }
    int rewardsPaid() const { return rewardsPaid_; }

private:
    bool levelStarted_ = false;
    int completed_ = 0;
    int loads_ = 0;
    int extraLoads_ = 0;
    int rewardedAsked_ = 0;
    int rewardsPaid_ = 0;
};
