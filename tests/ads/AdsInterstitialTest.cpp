#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/core/Log.h"

using namespace engine;
using namespace engine::test;

namespace {

class AdsInterstitialTest : public AdsFixture {};

// A delay of 1.5 is above the one-second limit and the show carries no reward, so the gate refuses
// it. The caller must still get its callback, or the game would wait for an ad that never opens.
TEST_F(AdsInterstitialTest, WithinTheFirstSecondAfterAnotherAdTheCallbackRunsAtOnceWithTwoLines) {
    StartUp();
    max->interstitialReady = true;
    ads->SetShowAdDelay(1.5f);
    int calls = 0;
    LogCapture log;
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++calls; }, "NextLevel", false);
    // No frame is stepped between the call and this check, so the callback ran inside
    // ShowInterstitialAd itself.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(max->Count("show iAd"), 0);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (std::vector<std::string>{"QZ >> ShowInterstitialAd:, wont show iAD due to OpenAd time delay",
                                        "QZ >> ShowInterstitialAd:, wont show iAD, canShowIad is false"}));
    // The placement event counts the request, not the display: it is sent although nothing was
    // shown.
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:iAd:Placement:NextLevel"), 1);
}

TEST_F(AdsInterstitialTest, TheShortWindowBelowOneSecondOrAnyRewardSkipsTheGate) {
    struct Case {
        float delay;
        RewardsType reward;
    };
    // Each case opens the gate by one condition alone: 0.5 is under the limit without a reward,
    // while 1.8 is over it but carries Cash.
    for (const Case& c : {Case{0.5f, RewardsType::None}, Case{1.8f, RewardsType::Cash}}) {
        SCOPED_TRACE(c.delay);
        // Run again in each pass because it clears the recorded calls; otherwise the second pass
        // would count two shows.
        StartUp();
        max->interstitialReady = true;
        // The flag is static and shared by both passes, so it is put back by hand before the next
        // show.
        AdsManager::isAdOpen = false;
        ads->SetShowAdDelay(c.delay);
        ads->ShowInterstitialAd(c.reward, nullptr, "NextLevel", false);
        EXPECT_EQ(max->Count("show iAd"), 1);
        EXPECT_TRUE(AdsManager::isAdOpen);
        // A show sets the delay to 2 again, whatever it was before, which closes the gate for a
        // following show without a reward.
        EXPECT_FLOAT_EQ(ads->_showAdDelay, 2);
        CloseInterstitial();
        h.Step(2);
    }
}

TEST_F(AdsInterstitialTest, NothingReadyCallsBackAtOnceAndAsksForALoadThreeSecondsLater) {
    StartUp();
    int calls = 0;
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++calls; }, "NextLevel", false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AdsManager::isAdOpen);
    // The two steps bracket the three seconds: nothing at 2.9, one load by 3.1.
    h.StepSeconds(2.9f);
    EXPECT_EQ(max->Count("load iAd"), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(max->Count("load iAd"), 1);
}

TEST_F(AdsInterstitialTest, TheCallbackRunsInTheFrameAfterTheCloseAndTheTimeScaleComesBack) {
    StartUp();
    max->interstitialReady = true;
    Time::SetTimeScale(0.5f);  // whatever the game had set, the close gives 1
    int calls = 0;
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++calls; }, "NextLevel", false);
    EXPECT_TRUE(spinner->activeSelf());
    max->OnInterstitialDisplayedEvent.Raise("unit", FakeMaxMediation::Info());
    // The scale is checked after each of the 30 frames, so a single frame in which the game ran on
    // would fail the test.
    for (int i = 0; i < 30; ++i) {
        h.Step();
        ASSERT_EQ(Time::timeScale(), 0) << "held every frame while open";
    }
    EXPECT_EQ(calls, 0);
    // Read before the close, because the steps that follow move game time on once the scale is
    // back.
    const float closedAt = Time::time();
    CloseInterstitial();
    h.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(spinner->activeSelf());
    // A further second of frames shows that the callback was dropped after its one run.
    h.StepSeconds(1);
    EXPECT_EQ(calls, 1) << "once";
    EXPECT_FLOAT_EQ(AdsManager::iAd_showTime, closedAt) << "set at the close";
}

TEST_F(AdsInterstitialTest, OfTwoShowsBeforeTheCloseOnlyTheSecondCallbackRuns) {
    StartUp();
    int first = 0, second = 0;
    max->interstitialReady = true;
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++first; }, "NextLevel", false);
    // Set again so that the second show finds an ad, whatever the first one did to the flag.
    max->interstitialReady = true;
    // The first show left the delay at 2, which would refuse a second show without a reward; zero
    // opens the gate.
    ads->SetShowAdDelay(0);
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++second; }, "RetryLevel", false);
    // One close serves both shows. The second request replaced the first one's callback, so a
    // caller that shows again before the close loses the earlier one.
    CloseInterstitial();
    h.Step(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsInterstitialTest, AnInterstitialCarryingARewardPaysItTheFrameAfterItCloses) {
    StartUp();
    max->interstitialReady = true;
    ads->ShowiAd(RewardsType::Weapon, nullptr, "ShopWeapon");
    h.Step(5);
    // Five frames with the ad open pay nothing: the reward is tied to the close, not to the show.
    EXPECT_TRUE(listener->rewards.empty());
    CloseInterstitial();
    // The close is raised between two steps, so the frame counter still holds the last finished
    // frame and the payment is due at that number plus one.
    const uint64_t closedBefore = Time::frameCount() + 1;
    h.Step(3);
    ASSERT_EQ(listener->rewards, std::vector<RewardsType>{RewardsType::Weapon});
    EXPECT_EQ(listener->frames[0], closedBefore);
    // The pending reward is cleared once paid, so a later close cannot pay it again.
    EXPECT_EQ(ads->rewardType, RewardsType::None);
}

TEST_F(AdsInterstitialTest, ARewardStepWithoutARewardRaisesNothingButClearsTheRewardedRequest) {
    StartUp();
    ads->isRAdRequested = true;
    // The call only marks the step as due; the effects checked below come from the next frame's
    // update.
    ads->RewardedCallback(true);
    LogCapture log;
    h.Step();
    EXPECT_TRUE(listener->rewards.empty());
    EXPECT_EQ(ads->rewardType, RewardsType::None);
    EXPECT_FALSE(ads->isRAdRequested);
    EXPECT_TRUE(log.Contains("QZ >> Reward User via update: rewardType:None"));
}

TEST_F(AdsInterstitialTest, ADisplayFailureCallsBackAtOnceAndReloadsTenSecondsLater) {
    StartUp();
    max->interstitialReady = true;
    int calls = 0;
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++calls; }, "NextLevel", false);
    // The failure event takes the place of the close: it runs the callback, clears the open flag
    // and hides the overlay before it returns.
    max->OnInterstitialAdFailedToDisplayEvent.Raise("unit", MaxErrorInfo{-23, "no"}, FakeMaxMediation::Info());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AdsManager::isAdOpen);
    EXPECT_FALSE(spinner->activeSelf());
    // Nothing is loaded at 9.8 seconds and one load is made by 10.2, around the ten-second retry.
    h.StepSeconds(9.8f);
    EXPECT_EQ(max->Count("load iAd"), 0);
    h.StepSeconds(0.4f);
    EXPECT_EQ(max->Count("load iAd"), 1);
    h.Step(3);
    EXPECT_EQ(calls, 1);
}

// The scene may leave the overlay out; an unfinished start-up must not need it either.
TEST_F(AdsInterstitialTest, BeforeStartUpTheShowCallsBackAndTheMissingOverlayIsNoMatter) {
    ads->spinner.reset();
    int calls = 0;
    LogCapture log;
    ads->ShowInterstitialAd(
        RewardsType::None, [&] { ++calls; }, "NextLevel", false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("QZ >> ShowInterstitialAd:, wont show iAD, Init not done"));
    // A show before start-up also leads to the SDK being asked to start, and only once. StartUp
    // was not called, so nothing has cleared the record since the fixture was built.
    EXPECT_EQ(max->Count("init"), 1);
}

TEST_F(AdsInterstitialTest, AReadyOnOpeningRaisesOnAdOpenedWithThePlacementAndSendsTheShownEvents) {
    StartUp();
    // The fixture adds no analytics component, so the test brings its own and marks Firebase as
    // started before the show.
    PluginsManager* plugins = startup->AddComponent<PluginsManager>();
    plugins->isFirebaseInitialized = true;
    max->interstitialReady = true;
    ads->ShowInterstitialAd(RewardsType::None, nullptr, "NextLevel", false);
    max->OnInterstitialDisplayedEvent.Raise("unit", FakeMaxMediation::Info());
    EXPECT_EQ(CountSent("Firebase", "iad_show"), 1);
    EXPECT_EQ(CountSent("Firebase", "iad_shown"), 1);
    EXPECT_EQ(CountSent("GameAnalytics", "MAX:iAd:AdOpening"), 1);
    // The placement is used up by the time the ad is displayed, so it cannot be reported for a
    // later ad.
    EXPECT_TRUE(ads->currentiAdPlacement.empty());
}

TEST_F(AdsInterstitialTest, ConsentSetsBothFlagsOfTheSdk) {
    LogCapture log;
    ads->SetUserConsent(false);
    // The second flag is the inverse of the first: consent false gives "consent 0" and "do not
    // sell 1". The whole record is compared, so the fixture must not have caused any other SDK
    // call before.
    EXPECT_EQ(max->calls, (std::vector<std::string>{"consent 0", "do not sell 1"}));
    EXPECT_TRUE(log.Contains("QZ >> SetUserConsent: False"));
}

}  // namespace
