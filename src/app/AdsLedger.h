#pragma once
#include <string>
#include <vector>

#include "ads/RewardsType.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdView.h"

namespace engine {
class Engine;
}

// Watches a run's ads from outside the game, frame by frame, and checks what a player must be
// able to count on whatever the ad networks do: every completed level loads the next exactly
// once (and a level starts over only when the player asked for it), the game runs at full speed
// again the frame after an ad, and no reward is paid twice or for an ad that was not watched to
// the end. It only reads.
class AdsLedger {
public:
    struct Figures {
        std::string profile;
        int interstitials = 0, rewarded = 0, appOpen = 0;  // ads that came on screen
        int showFailures = 0;                              // shows the network could not display
        int rewardedAsked = 0, rewardsPaid = 0, rewardsEarned = 0;
        int fallbacks = 0;  // rewarded requests that fell back after the wait
        int bannerShows = 0;
        int levelsCompleted = 0, nextLevelLoads = 0;
        int restarts = 0, restartsAsked = 0;  // levels started over, and by the player's doing
    };

    explicit AdsLedger(engine::Engine& engine) : engine_(engine) {}
    ~AdsLedger();
    AdsLedger(const AdsLedger&) = delete;
    AdsLedger& operator=(const AdsLedger&) = delete;

    // The rewarded ads the player asked for (the autoplay counts its own taps on an ad button).
    void SetRewardedAsked(int asked) { rewardedAsked_ = asked; }
    // The levels the player started over (the autoplay counts the chapter panels it reopened).
    void SetRestartsAsked(int asked) { restartsAsked_ = asked; }

    void AfterFrame();
    // The figures and the checks, once the run is over.
    Figures Finish();
    const std::vector<std::string>& violations() const { return violations_; }

    std::string Line(const Figures& f) const;

private:
    void Violation(const std::string& what);
    void Listen();
    void LevelCompleted() { ++levelsCompleted_; }
    void RewardPaid(RewardsType) { ++rewardsPaid_; }
    void CountLevelLoads();

    engine::Engine& engine_;
    engine::Ref<engine::AdView> view_;
    bool wasOpen_ = false;
    int framesSinceClose_ = 0;
    int interstitials_ = 0, rewarded_ = 0, appOpen_ = 0, rewardCarrying_ = 0;
    bool listening_ = false;
    int levelsCompleted_ = 0, levelLoads_ = 0, rewardsPaid_ = 0, rewardedAsked_ = 0;
    int restarts_ = 0, restartsAsked_ = 0;
    // The level in play, to count each new one once; it goes null with its level, so a next level
    // made where the last one stood still counts.
    engine::Ref<const engine::Object> level_;
    bool counting_ = false;   // a level was seen before: the next ones count
    int levelProgress_ = -1;  // the progress when it was loaded
    std::vector<std::string> violations_;
};
