/*
 * Checks when the ad manager asks for an interstitial load and when it holds back, using a
 * mediation simulator that answers by itself after set times. A load before start-up only triggers
 * the SDK's start; after it, the load is scheduled, waits in game time and then reaches the
 * simulator. Tests move the clock through the frame harness and compare the load count, the
 * request flags, the log lines and the outbox. CompleteStartUp has to run before any test that
 * expects a real load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "common/GameKeys.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "support/FrameHarness.h"

using namespace engine;

namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    // The simulator is installed before the manager is created, so the manager meets it from its
    // first frame. It reports start-up after 0.5 seconds and a load after 1 second; the waits in
    // the tests are chosen around these two values.
    AdsManagerTest() {
        GameKeys::Reload();
        AdFaultProfile profile;
        profile.initSeconds = 0.5;
        profile.loadSeconds = 1.0;
        max = &Sdk().UseMaxMediationSimulator(profile);
        ads = h.Create("Startup")->AddComponent<AdsManager>();
    }

    SdkSystem& Sdk() { return h.engine().GetSystem<SdkSystem>(); }
    // What the start-up sequence leaves behind: the SDK started and the manager's start-up complete.
    void CompleteStartUp() {
        // The SDK is started directly and 0.6 seconds carry it past its 0.5-second start. The
        // manager's flags are then set by hand, so isInitCallSent stays false and a test can tell
        // whether the manager itself asked.
        max->InitializeSdk();
        h.StepSeconds(0.6f);
        ads->isInitilized = true;
        ads->isInitComplete = true;
    }
    std::vector<std::string> Sent(std::string_view client) {
        std::vector<std::string> out;
        for (const OutboxRecord& r : Sdk().outbox().ReadAll())
            if (r.client == client) out.push_back(r.kind + " " + r.name);
        return out;
    }

    // Declared first and so destroyed last; the two pointers below refer to objects living inside
    // the harness and do not own them.
    test::FrameHarness h;
    MaxMediationSimulator* max = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, BeforeStartUpCompletesALoadOnlyAsksForStartUpAndSaysNothingOfTheLoad) {
    LogCapture log;
    // Neither delay matters here: both calls stop at the missing start-up, and the second finds
    // the request already sent.
    ads->LoadInterstitialAd(1);
    ads->LoadInterstitialAd(0);
    // Two seconds let the simulated start finish, and would also be enough for a one-second load
    // if one had been scheduled by mistake.
    h.StepSeconds(2);
    EXPECT_FALSE(ads->isIAdRequested);
    EXPECT_TRUE(ads->isInitCallSent);
    EXPECT_EQ(max->interstitialLoadCount(), 0);
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"QZ >> Init Ads Manager"}) << "the SDK is asked once";
    EXPECT_EQ(Sent("MAX"), (std::vector<std::string>{"init requested", "init complete"}));
    EXPECT_TRUE(Sent("GameAnalytics").empty());
}

TEST_F(AdsManagerTest, WithoutNetworkStartUpIsNotRequestedAndTheNextCallTriesAgain) {
    NetworkStatus::Of(h.engine()).SetInternetReachability(NetworkReachability::NotReachable);
    LogCapture log;
    ads->LoadInterstitialAd(1);
    EXPECT_FALSE(ads->IsInternetConnectivity());
    // The flag must stay false without a network; were it set, the later call would take the start
    // as already requested.
    EXPECT_FALSE(ads->isInitCallSent);
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"QZ >> AdsManager:No Internet"});
    NetworkStatus::Of(h.engine()).SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    ads->LoadInterstitialAd(1);
    EXPECT_TRUE(ads->isInitCallSent);
    // Read before any frame passes, so the request is recorded but not yet its completion.
    EXPECT_EQ(Sent("MAX"), std::vector<std::string>{"init requested"});
}

TEST_F(AdsManagerTest, OnceStartedALoadWaitsItsDelayInGameTimeThenRequestsWithItsAnalytics) {
    CompleteStartUp();
    LogCapture log;
    ads->LoadInterstitialAd(1);
    EXPECT_TRUE(ads->isIAdRequested) << "set when scheduled";
    EXPECT_FALSE(ads->isInitCallSent) << "a complete start-up asks nothing of the SDK";
    // With the scale at 0, three seconds of frames use up none of the one-second delay. After the
    // scale returns, 0.9 seconds are still too few and 1.1 are enough.
    Time::SetTimeScale(0);
    h.StepSeconds(3);
    EXPECT_EQ(max->interstitialLoadCount(), 0) << "the wait is game time";
    Time::SetTimeScale(1);
    h.StepSeconds(0.9f);
    EXPECT_EQ(max->interstitialLoadCount(), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(max->interstitialLoadCount(), 1);
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"QZ >> LoadInterstitialAd"});
    EXPECT_EQ(Sent("GameAnalytics"), (std::vector<std::string>{"design MAX:iAd:Request", "ad Request:Interstitial"}));
    const auto records = Sdk().outbox().ReadAll();
    for (const OutboxRecord& r : records) {
        // The design event has its own format, so only the record of kind "ad" is compared with
        // the full parameter text.
        if (r.kind != "ad") continue;
        EXPECT_EQ(r.parameters,
                  R"({"action":"Request","adType":"Interstitial","network":"max","placement":"iAd_LoadCall"})");
    }
    // Unit ids must not reach the log or the analytics records, so both are searched for them.
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.message.find(GameKeys::Max_Playstore_InterstitialAdKey()), std::string::npos);
        EXPECT_EQ(e.message.find(GameKeys::iAdID_Android_Test()), std::string::npos);
    }
    for (const OutboxRecord& r : records)
        EXPECT_EQ(r.parameters.find(GameKeys::Max_Playstore_InterstitialAdKey()), std::string::npos);
}

TEST_F(AdsManagerTest, ARequestedOrReadyInterstitialIgnoresFurtherLoadsWithALine) {
    CompleteStartUp();
    ads->LoadInterstitialAd(0);
    LogCapture log;
    ads->LoadInterstitialAd(0);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              std::vector<std::string>{"QZ >> LoadInterstitialAd , iAd already requested, ignoring call"});
    // Enough for the one-frame wait and the simulated one-second load, which makes the ad ready.
    h.StepSeconds(1.2f);
    ASSERT_TRUE(max->IsInterstitialReady(GameKeys::GetAdKey(QZAdsType::InterstitialAd, false)));
    // Without this the next call would stop at the "already requested" check and never reach the
    // "already loaded" one.
    ads->isIAdRequested = false;  // as the loaded notification leaves it
    log.Clear();
    ads->LoadInterstitialAd(1);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              std::vector<std::string>{"QZ >> LoadInterstitialAd , iAd already loaded, ignoring call"});
    // A refused load must leave the flag false; a flag set without a request would block later
    // loads.
    EXPECT_FALSE(ads->isIAdRequested);
    EXPECT_EQ(max->interstitialLoadCount(), 1);
}

TEST_F(AdsManagerTest, TheTestModeLoadsGooglesSampleUnitAndAZeroDelayWaitsOneFrame) {
    ads->isTestAd = true;
    CompleteStartUp();
    ads->LoadInterstitialAd();
    // Even without a delay the load is not made inside the call, only in the next frame.
    EXPECT_EQ(max->interstitialLoadCount(), 0);
    h.Step();
    EXPECT_EQ(max->interstitialLoadCount(), 1);
    h.StepSeconds(1.1f);
    EXPECT_TRUE(max->IsInterstitialReady(GameKeys::iAdID_Android_Test()));
    EXPECT_FALSE(max->IsInterstitialReady(GameKeys::Max_Playstore_InterstitialAdKey()));
}

TEST_F(AdsManagerTest, TheFirstManagerStaysForTheWholeRun) {
    AdsManager* second = h.Create("Second")->AddComponent<AdsManager>();
    (void)second;
    // Gives the removal of the duplicate a frame to take effect. The whole second object goes, not
    // only its component, while the first is kept across scene changes.
    h.Step();
    EXPECT_EQ(AdsManager::Instance, ads);
    EXPECT_EQ(h.world().Find("Second"), nullptr);
    EXPECT_TRUE(h.world().IsPersistent(ads->gameObject()));
}

}  // namespace
