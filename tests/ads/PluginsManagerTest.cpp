/*
 * Checks how PluginsManager passes the consent outcome to the ad SDK and Firebase, starts the ad
 * service and SolarEngine on its timeline, and finds its ad service. A test first calls Make,
 * which puts the plugin components on the fixture's start-up object, then drives them either by
 * raising the SDK's initialized event through Started or by calling the static Init functions.
 * Time passes only when the harness steps, so effects are read after a step or a number of game
 * seconds. Results are read from the fake mediation's call list, the Firebase simulator, the
 * stored preferences and the analytics outbox. The last, parameterized test repeats the start for
 * each way of wiring the ad service.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/core/Log.h"

using namespace engine;
using namespace engine::test;

namespace {

// How the start-up object reaches the ad service.
enum class Wiring { SetInTheScene, FoundByType, NoAdService };

// The start-up object as the game makes it, over the fake mediation SDK and the Firebase simulator.
class PluginsManagerTest : public AdsFixture {
protected:
    PluginsManagerTest() { firebase = &Sdk().UseFirebaseSimulator({}); }
    // The fields are set before the closing step, so the components' first frame already sees the
    // wiring. FoundByType leaves adsManager unset while the service stays on the object.
    // NoAdService destroys it and steps a frame first, and nulls ads so that later checks can tell
    // it is gone.
    void Make(Wiring wiring = Wiring::SetInTheScene) {
        if (wiring == Wiring::NoAdService) {
            h.world().Destroy(ads);
            h.Step();
            ads = nullptr;
        }
        admob = startup->AddComponent<AdsManagerAdmob>();
        plugins = startup->AddComponent<PluginsManager>();
        plugins->adsManagerAdmob = admob;
        if (wiring == Wiring::SetInTheScene) plugins->adsManager = ads;
        h.Step();
    }
    // The configuration is a local, so its pointer is good only while Raise runs.
    void Started(MaxConsentFlowUserGeography region, bool set, bool consent) {
        MaxSdkConfiguration c{region, set, consent};
        max->OnSdkInitializedEvent.Raise(&c);
    }

    // Null until Make has run, as is admob.
    PluginsManager* plugins = nullptr;
    AdsManagerAdmob* admob = nullptr;
    FirebaseSimulator* firebase = nullptr;
};

TEST_F(PluginsManagerTest, ARefusalInTheConsentRegionIsWhatEverySdkIsTold) {
    Make();
    PluginsManager::InitFirebase();
    h.StepSeconds(1);  // Firebase up
    ASSERT_TRUE(plugins->isFirebaseInitialized);
    // Drops what start-up recorded, so the exact comparison below sees only the calls the consent
    // outcome causes.
    max->calls.clear();
    Started(MaxConsentFlowUserGeography::Gdpr, true, false);
    EXPECT_FALSE(UserPrefs::GDPRConsentStatus);
    // The default of -1 tells a stored refusal (0) from a key that was never written.
    EXPECT_EQ(UserPrefs::GetValue("gdpr_consent", -1), 0);
    EXPECT_TRUE(plugins->isGDPRArea);
    EXPECT_TRUE(plugins->solarGDPRCheck);
    EXPECT_EQ(max->calls, (std::vector<std::string>{"consent 0", "do not sell 1"}));
    for (const auto& [type, status] : firebase->consent())
        EXPECT_EQ(status, FirebaseConsentStatus::Denied) << EnumName(type);
    // The loop above would pass on an empty map; the count makes sure that four consent types were
    // really set.
    EXPECT_EQ(firebase->consent().size(), 4u);
}

TEST_F(PluginsManagerTest, OutsideTheRegionWithoutAnAnswerConsentIsGivenAndStored) {
    Make();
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

TEST_F(PluginsManagerTest, TheTimelineStartsAdMobTheAdServiceAndSolarEngineAtTheirTimes) {
    Make();
    Started(MaxConsentFlowUserGeography::Other, false, false);  // the timeline starts with the consent outcome
    // The checks bracket the steps closely: 1.4 s and 1.6 s lie either side of the ad service's
    // 1.5 s, and 2.6 s is just past SolarEngine's 2.5 s.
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

TEST_F(PluginsManagerTest, FirstOpenGoesToSolarEngineOnTheFirstLaunchOnly) {
    Make();
    for (bool first : {true, false}) {
        UserPrefs::isFirstLaunch = first;
        PluginsManager::ResetShared();
        // The outbox keeps the first pass's records, so each pass counts only what it adds: 2 - 0
        // on the first launch, 2 - 2 = 0 on the next.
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

TEST_F(PluginsManagerTest, TheConsentButtonAsksAgainOnlyInTheConsentRegion) {
    Make();
    int called = 0;
    plugins->WihtdrawConsent([&] { ++called; });
    // No frame is stepped after the click, so the callback has to run within the call itself, in
    // the region as well as outside it.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(max->Count("consent flow"), 0);
    plugins->isGDPRArea = true;
    plugins->WihtdrawConsent([&] { ++called; });
    EXPECT_EQ(max->Count("consent flow"), 1);
    EXPECT_EQ(called, 2);
}

TEST_F(PluginsManagerTest, QuittingDisposesOfFirebaseOnceItIsUp) {
    Make();
    PluginsManager::InitFirebase();
    h.StepSeconds(1);
    ASSERT_TRUE(plugins->isFirebaseInitialized);
    plugins->OnApplicationQuit();
    EXPECT_TRUE(firebase->appDisposed());
}

struct WiringCase {
    Wiring wiring;
    float solarEngineAt;  // game s after the consent outcome
    int errorLines;
};

std::string WiringName(const ::testing::TestParamInfo<WiringCase>& info) {
    // Indexed by the value of Wiring, so the order must follow the enum's.
    static const char* const names[] = {"SetInTheScene", "FoundByType", "NoAdService"};
    return names[static_cast<int>(info.param.wiring)];
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class PluginsManagerWiringTest : public PluginsManagerTest, public ::testing::WithParamInterface<WiringCase> {};

// The ad service set in the scene completes at 1.5 s and SolarEngine follows at 2.5 s; found by
// type, it and the rest of the routine come a second later; with none at all the start goes on
// without it after one error line.
TEST_P(PluginsManagerWiringTest, TheAdServiceIsSetFoundByTypeOrDoneWithout) {
    const WiringCase& c = GetParam();
    // Capturing starts before Make, whose steps may already log the error line.
    LogCapture log;
    Make(c.wiring);
    // Without an ad service to start the SDK the outcome is recorded at once, as without network.
    if (c.wiring != Wiring::NoAdService) Started(MaxConsentFlowUserGeography::Other, false, false);
    // The wait below ends at the first SolarEngine request or after 10 game seconds, so a start
    // that never gets there fails the time check instead of hanging.
    const float from = Time::time();
    while (CountSent("SolarEngine", "requested") == 0 && Time::time() - from < 10) h.Step();
    EXPECT_NEAR(Time::time() - from, c.solarEngineAt, 0.05f);
    EXPECT_EQ(log.Count(LogLevel::Error, "QZ >> PluginsManager: no AdsManager in the scene; starting up without it"),
              c.errorLines);
    // Make nulled ads in the NoAdService case, and the checks below dereference it.
    if (!ads) return;
    EXPECT_TRUE(ads->isInitComplete);
    EXPECT_EQ(plugins->adsManager.get(), static_cast<IAdService*>(ads)) << "kept once found";
    EXPECT_EQ(max->Count("consent 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PluginsManagerWiringTest,
                         ::testing::Values(WiringCase{Wiring::SetInTheScene, 2.5f, 0},
                                           WiringCase{Wiring::FoundByType, 3.5f, 0},
                                           WiringCase{Wiring::NoAdService, 3.5f, 1}),
                         WiringName);

}  // namespace
