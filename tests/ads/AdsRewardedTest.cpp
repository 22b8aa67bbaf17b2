/*
 * Covers the ways a rewarded request can end: a ready ad, a wait for one, an interstitial in its
 * place, or nothing at all. The requested reward is held by the manager until the ad reports it as
 * earned, or until the replacing interstitial closes, and is then paid in the next frame. Tests
 * set what is ready, raise the SDK events by hand and step time around the limits of 3, 6 and 30
 * seconds. What was paid is read from the listener, with its frame where that matters.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/ui/Toast.h"

using namespace engine;
using namespace engine::test;

namespace {

class AdsRewardedTest : public AdsFixture {
protected:
    // Earning and closing are separate SDK events, so tests can raise one without the other or
    // choose their order.
    void EarnReward() {
        max->OnRewardedAdReceivedRewardEvent.Raise("unit", MaxReward{"coins", 1}, FakeMaxMediation::Info("REWARDED"));
    }
    void CloseRewarded() { max->OnRewardedAdHiddenEvent.Raise("unit", FakeMaxMediation::Info("REWARDED")); }
};

TEST_F(AdsRewardedTest, AReadyAdWatchedToTheEndPaysOnceTheFrameAfterTheReward) {
    StartUp();
    max->rewardedReady = true;
    ads->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    EXPECT_EQ(max->Count("show rAd"), 1);
    EXPECT_TRUE(AdsManager::isAdOpen);
    EXPECT_TRUE(spinner->activeSelf());
    h.Step(10);
    EXPECT_EQ(Time::timeScale(), 0);
    EarnReward();
    // The event comes between two steps, so the next frame's number is the current count plus one.
    const uint64_t next = Time::frameCount() + 1;
    h.Step();
    ASSERT_EQ(listener->rewards, std::vector<RewardsType>{RewardsType::Cash});
    EXPECT_EQ(listener->frames[0], next);
    EXPECT_EQ(ads->rewardType, RewardsType::None);
    CloseRewarded();
    h.Step(3);
    // The close follows a reward already paid and must not pay it a second time.
    EXPECT_EQ(listener->rewards.size(), 1u);
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsRewardedTest, AReadyAdClosedBeforeTheRewardPaysNothingAndHidesTheOverlay) {
    StartUp();
    max->rewardedReady = true;
    ads->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    h.Step(5);
    // Only the close is raised. It ends the show and hides the overlay, but pays nothing without
    // the earned event.
    CloseRewarded();
    h.StepSeconds(2);
    EXPECT_TRUE(listener->rewards.empty());
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_FALSE(AdsManager::isAdOpen);
}

// Not ready when asked: the overlay waits 3 s, or 6 s when still not ready, then shows what there is.
TEST_F(AdsRewardedTest, TheWaitShowsTheRewardedAdAtThreeOrSixSecondsAsItBecomesReady) {
    struct Case {
        float readyAfter;
        float shownAt;
    };
    // Readiness is looked at only at 3 and 6 seconds: an ad ready at 2 is shown at 3, and one
    // ready at 4 has missed the first look and waits until 6.
    for (const Case& c : {Case{2, 3}, Case{4, 6}}) {
        SCOPED_TRACE(c.readyAfter);
        StartUp();
        max->rewardedReady = false;
        ads->ShowRewardedAd(RewardsType::ChapterUnlock, "ChapterUnlock");
        EXPECT_TRUE(spinner->activeSelf());
        h.StepSeconds(c.readyAfter);
        max->rewardedReady = true;
        // Brings the clock to 0.1 seconds before the show: 3 - 2 - 0.1 = 0.9 more seconds in the
        // first case, 6 - 4 - 0.1 = 1.9 in the second. The next 0.2 seconds cross the limit.
        h.StepSeconds(c.shownAt - c.readyAfter - 0.1f);
        EXPECT_EQ(max->Count("show rAd"), 0);
        h.StepSeconds(0.2f);
        EXPECT_EQ(max->Count("show rAd"), 1);
        EarnReward();
        CloseRewarded();
        h.StepSeconds(1);
        // The listener keeps the rewards of both passes, so the newest entry is the one to check.
        EXPECT_EQ(listener->rewards.back(), RewardsType::ChapterUnlock);
        // Lets waits and delayed loads of this pass run out before the next one begins.
        h.StepSeconds(20);
    }
}

TEST_F(AdsRewardedTest, NothingRewardedForSixSecondsFallsBackToAnInterstitialThatPaysOnItsClose) {
    StartUp();
    max->interstitialReady = true;
    ads->ShowRewardedAd(RewardsType::OTO, "OneTimeOffer");
    // No interstitial at 5.9 seconds although one was ready from the start: the rewarded ad gets
    // its full six seconds first.
    h.StepSeconds(5.9f);
    EXPECT_EQ(max->Count("show iAd"), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(max->Count("show iAd"), 1);
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:rAd:ShowFallback"), 1);
    // Showing the replacement does not pay; the player must first close it.
    EXPECT_TRUE(listener->rewards.empty());
    CloseInterstitial();
    h.Step(2);
    EXPECT_EQ(listener->rewards, std::vector<RewardsType>{RewardsType::OTO});
}

TEST_F(AdsRewardedTest, WithoutAnyAdTheFallbackShowsNothingAndPaysNothing) {
    StartUp();
    ads->ShowRewardedAd(RewardsType::Weapon, "ShopWeapon");
    // Goes past the six-second fallback, which finds nothing to show. The overlay must be gone by
    // then, or it would stay over the game.
    h.StepSeconds(8);
    EXPECT_EQ(max->Count("show iAd") + max->Count("show rAd"), 0);
    EXPECT_TRUE(listener->rewards.empty());
    EXPECT_FALSE(spinner->activeSelf());
}

TEST_F(AdsRewardedTest, NoRewardAndNotReadyIsAnInterstitialShowWithTheCallbackAndAReloadAtSixSeconds) {
    StartUp();
    int calls = 0;
    ads->ShowRewardedAd(RewardsType::None, "RetryLevel", [&] { ++calls; });
    // Without a reward there is nothing to wait for, so the request turns into an interstitial
    // show within the same call.
    EXPECT_EQ(calls, 1) << "no interstitial either: called back at once";
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:iAd:Placement:RetryLevel"), 1);
    // The rewarded ad is still reloaded for later use, between 5.9 and 6.1 seconds after the
    // request.
    h.StepSeconds(5.9f);
    EXPECT_EQ(max->Count("load rAd"), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(max->Count("load rAd"), 1);
}

TEST_F(AdsRewardedTest, WithoutNetworkTheToastSaysSoForASecondAndNoWaitStarts) {
    StartUp();
    NetworkStatus::Of(h.engine()).SetInternetReachability(NetworkReachability::NotReachable);
    ads->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_TRUE(Toast::Current()->IsShowing());
    EXPECT_EQ(Toast::Current()->message(), "No Internet");
    EXPECT_FALSE(spinner->activeSelf());
    h.StepSeconds(1.1f);
    EXPECT_FALSE(Toast::Current()->IsShowing());
    // Runs well past six seconds, when a started wait would have reached its fallback.
    h.StepSeconds(8);
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:rAd:ShowFallback"), 0);
    EXPECT_TRUE(listener->rewards.empty());
}

TEST_F(AdsRewardedTest, TheEditorSwitchMakesTheFallbackAnInterstitialEvenWithARewardedAdReady) {
    StartUp();
    max->rewardedReady = true;
    max->interstitialReady = true;
    ads->editrRadNotLoaded = true;
    // Called directly to skip the wait. The switch outranks the ready rewarded ad, so the fallback
    // can be tried while one is loaded.
    ads->OnRewardedFallback(RewardsType::Cash, "GetMoreCash");
    EXPECT_EQ(max->Count("show iAd"), 1);
    EXPECT_EQ(max->Count("show rAd"), 0);
}

TEST_F(AdsRewardedTest, ADisplayFailureMovesTheRewardToAnInterstitialAtOnce) {
    StartUp();
    max->rewardedReady = true;
    max->interstitialReady = true;
    ads->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    // The interstitial opens inside the failure event, without the three or six seconds of
    // waiting, and takes over the Cash reward, which its close then pays.
    max->OnRewardedAdFailedToDisplayEvent.Raise("unit", MaxErrorInfo{-23, "failed"},
                                                FakeMaxMediation::Info("REWARDED"));
    EXPECT_EQ(max->Count("show iAd"), 1);
    CloseInterstitial();
    h.Step(2);
    EXPECT_EQ(listener->rewards, std::vector<RewardsType>{RewardsType::Cash});
}

// A request the SDK never answers would block every later one for the rest of the run.
TEST_F(AdsRewardedTest, ARequestWithoutAnAnswerFor30SecondsIsALoadFailureAndIsRetried) {
    StartUp();
    ads->RequestAndLoadRewardedAd();
    EXPECT_TRUE(ads->isRAdRequested);
    LogCapture log;
    h.StepSeconds(29.9f);
    // At 29.9 seconds the first request still counts as open, so this one is ignored and the load
    // count stays at 1.
    ads->RequestAndLoadRewardedAd();
    EXPECT_EQ(max->Count("load rAd"), 1) << "still outstanding";
    h.StepSeconds(0.2f);
    // By 30.1 seconds the flag is cleared, which lets new requests through. The timeout takes the
    // same path as a failure reported by the SDK, including the later retry.
    EXPECT_FALSE(ads->isRAdRequested);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "QZ >> RequestAndLoadRewardedAd , no answer in 30 s, counted as a load failure"),
        1);
    EXPECT_TRUE(log.Contains("QZ >> RewardedAd_OnAdFailedToLoad error : no answer within 30 s"));
    h.StepSeconds(5.1f);
    EXPECT_EQ(max->Count("load rAd"), 2);
}

TEST_F(AdsRewardedTest, AnAnsweredRequestIsNotCountedAsUnanswered) {
    StartUp();
    ads->RequestAndLoadRewardedAd();
    // The answer must end the 30-second watch; the 31 seconds below would otherwise log a warning
    // and start a second load.
    max->OnRewardedAdLoadedEvent.Raise("unit", FakeMaxMediation::Info("REWARDED"));
    max->rewardedReady = true;
    LogCapture log;
    h.StepSeconds(31);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(max->Count("load rAd"), 1);
}

// Paying a rewarded ad shown over another one would pay when that other ad closes.
TEST_F(AdsRewardedTest, WhileAnotherAdIsOpenARewardedShowIsRefusedAndTheOpenAdPaysNothing) {
    StartUp();
    max->interstitialReady = true;
    ads->ShowInterstitialAd(RewardsType::None, nullptr, "NextLevel", false);
    max->rewardedReady = true;
    // The refusal must also leave no Cash reward pending, because the close of the interstitial
    // below would pay it.
    ads->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    EXPECT_EQ(max->Count("show rAd"), 0);
    CloseInterstitial();
    h.Step(3);
    EXPECT_TRUE(listener->rewards.empty());
}

TEST_F(AdsRewardedTest, AFallbackDueWhileAnotherAdIsOpenWaitsForItsClose) {
    StartUp();
    ads->ShowRewardedAd(RewardsType::Cash, "GetMoreCash");
    // The rewarded wait has begun and has five seconds left when the interstitial opens over it.
    h.StepSeconds(1);
    max->interstitialReady = true;
    ads->ShowInterstitialAd(RewardsType::None, nullptr, "NextLevel", false);
    // Nine seconds after the request the fallback is overdue but held back, since an ad is still
    // open.
    h.StepSeconds(8);
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:rAd:ShowFallback"), 0);
    CloseInterstitial();
    h.Step(3);
    EXPECT_TRUE(listener->rewards.empty()) << "the level's interstitial carried nothing";
    // It comes within three frames of the close, so the six-second wait ran on while the
    // interstitial was open and did not start again.
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:rAd:ShowFallback"), 1);
}

}  // namespace
