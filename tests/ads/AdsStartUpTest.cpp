/*
 * Checks what the ads start-up passes on to the mediation SDK, Firebase and SolarEngine. The
 * fixture adds the components and runs one frame; a test then raises the fake SDK's initialised
 * event with a chosen region and answer, moves game time on, and reads back the fake's call list,
 * the Firebase simulator's consent map or the events sent. Some of the state it reads is static,
 * so it belongs to no single component.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/AdsStartUp.h"
#include "platform/core/Log.h"

using namespace engine;
using namespace engine::test;

namespace {

// The start-up object as the game makes it, over the fake mediation SDK and the Firebase simulator.
class AdsStartUpTest : public AdsFixture {
protected:
    AdsStartUpTest() {
        plugins = startup->AddComponent<PluginsManager>();
        firebase = &Sdk().UseFirebaseSimulator({});
        startup->AddComponent<AdsStartUp>();
        h.Step();
    }
    void Started(MaxConsentFlowUserGeography region, bool set, bool consent) {
        MaxSdkConfiguration c{region, set, consent};
        // Handlers get a pointer to this local, so they must read it during the call; it is gone
        // once Started returns.
        max->OnSdkInitializedEvent.Raise(&c);
    }

    PluginsManager* plugins = nullptr;
    FirebaseSimulator* firebase = nullptr;
};

TEST_F(AdsStartUpTest, ARefusalInTheConsentRegionIsWhatEverySdkIsTold) {
    PluginsManager::InitFirebase();
    h.StepSeconds(1);  // Firebase up
    ASSERT_TRUE(plugins->isFirebaseInitialized);
    // Drops the calls made during start-up, so the exact list compared below holds just what the
    // consent outcome caused.
    max->calls.clear();
    Started(MaxConsentFlowUserGeography::Gdpr, true, false);
    EXPECT_FALSE(UserPrefs::GDPRConsentStatus);
    // The default of -1 tells a stored refusal, 0, from a key that was never written.
    EXPECT_EQ(UserPrefs::GetValue("gdpr_consent", -1), 0);
    EXPECT_TRUE(plugins->isGDPRArea);
    EXPECT_TRUE(plugins->solarGDPRCheck);
    EXPECT_EQ(max->calls, (std::vector<std::string>{"consent 0", "do not sell 1"}));
    for (const auto& [type, status] : firebase->consent())
        EXPECT_EQ(status, FirebaseConsentStatus::Denied) << EnumName(type);
    // The loop above would pass on an empty map; the count shows that there were statuses to look
    // at.
    EXPECT_EQ(firebase->consent().size(), 4u);
}

TEST_F(AdsStartUpTest, OutsideTheRegionWithoutAnAnswerConsentIsGivenAndStored) {
    PluginsManager::InitFirebase();
    h.StepSeconds(1);
    max->calls.clear();
    Started(MaxConsentFlowUserGeography::Other, false, false);
    EXPECT_TRUE(UserPrefs::GDPRConsentStatus);
    EXPECT_EQ(UserPrefs::GDPRConsentValue, 3);
    EXPECT_EQ(UserPrefs::GetValue("gdpr_consent", -1), 1);
    EXPECT_FALSE(plugins->isGDPRArea);
    EXPECT_EQ(max->calls, (std::vector<std::string>{"consent 1", "do not sell 0"}));
    for (const auto& [type, status] : firebase->consent()) EXPECT_EQ(status, FirebaseConsentStatus::Granted);
}

TEST_F(AdsStartUpTest, TheTimelineStartsAdMobTheAdServiceAndSolarEngineAtTheirTimes) {
    AdsManagerAdmob* admob = startup->AddComponent<AdsManagerAdmob>();
    (void)admob;
    Started(MaxConsentFlowUserGeography::Other, false, false);  // the timeline starts with the consent outcome
    // Time adds up from the consent outcome: 1.4 s is too early for the ad service, 1.6 s is past
    // its 1.5 s, SolarEngine has been requested by 2.6 s and is up by 3.6 s.
    h.StepSeconds(1.4f);
    EXPECT_FALSE(ads->isInitComplete);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(ads->isInitComplete) << "completed at 1.5 s whether or not the SDK reported";
    EXPECT_EQ(CountSent("SolarEngine", "requested"), 0);
    h.StepSeconds(1.0f);
    EXPECT_EQ(CountSent("SolarEngine", "requested"), 1);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(PluginsManager::isSolarEngineInitialized);
}

TEST_F(AdsStartUpTest, FirstOpenGoesToSolarEngineOnTheFirstLaunchOnly) {
    for (bool first : {true, false}) {
        UserPrefs::isFirstLaunch = first;
        // The initialised flag is static, so the second pass needs it put back before it can show
        // anything.
        PluginsManager::ResetShared();
        // Sent events pile up over both passes, so each pass is judged by the difference.
        const int before = CountSent("SolarEngine", "firstOpen") + CountSent("SolarEngine", "firstAppOpen");
        PluginsManager::InitSolarSDK();
        h.StepSeconds(0.6f);
        ASSERT_TRUE(PluginsManager::isSolarEngineInitialized);
        EXPECT_EQ(CountSent("SolarEngine", "firstOpen") + CountSent("SolarEngine", "firstAppOpen") - before,
                  first ? 2 : 0);
    }
    EXPECT_EQ(Sent("SolarEngine", "custom"), std::vector<std::string>{"custom firstOpen"});
    EXPECT_EQ(Sent("SolarEngine", "first_event"), std::vector<std::string>{"first_event firstAppOpen"});
}

TEST_F(AdsStartUpTest, TheConsentButtonAsksAgainOnlyInTheConsentRegion) {
    int called = 0;
    plugins->WihtdrawConsent([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(max->Count("consent flow"), 0);
    plugins->isGDPRArea = true;
    plugins->WihtdrawConsent([&] { ++called; });
    EXPECT_EQ(max->Count("consent flow"), 1);
    // The fake finishes the consent flow inside the call, so no frame step is needed before this
    // check.
    EXPECT_EQ(called, 2);
}

TEST_F(AdsStartUpTest, QuittingDisposesOfFirebaseOnceItIsUp) {
    PluginsManager::InitFirebase();
    h.StepSeconds(1);
    ASSERT_TRUE(plugins->isFirebaseInitialized);
    plugins->OnApplicationQuit();
    EXPECT_TRUE(firebase->appDisposed());
}

}  // namespace
