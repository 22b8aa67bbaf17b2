/*
 * Follows paid impressions from the SDK's revenue callback to the Firebase and SolarEngine records
 * in the outbox. The manager puts each impression in one queue per back end and sends from the
 * head at intervals, so the tests step time and read what has gone out so far. They cover pacing
 * and order, the content of a record, a back end that is down, the format tables and queues that
 * outlive the program. The back ends must be marked as started for anything to be sent.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::test;

namespace {

class AdsRevenueTest : public AdsFixture {
protected:
    // Firebase's flag belongs to the component while SolarEngine's is static, so one is set
    // through the pointer and the other through the class.
    void BackEndsUp() {
        PluginsManager* plugins = startup->AddComponent<PluginsManager>();
        plugins->isFirebaseInitialized = true;
        PluginsManager::isSolarEngineInitialized = true;
    }
    // (label of the report, revenue) of each Firebase "ad_impression" and SolarEngine impression, in order.
    std::vector<std::string> Reports() {
        // Each entry is prefixed with its back end, so the sequence of the two can be checked
        // along with the parameters.
        std::vector<std::string> out;
        for (const OutboxRecord& r : Sdk().outbox().ReadAll()) {
            if (r.client == "Firebase" && r.name == "ad_impression") out.push_back("Firebase " + r.parameters);
            if (r.client == "SolarEngine" && r.kind == "ad_impression") out.push_back("Solar " + r.parameters);
        }
        return out;
    }
};

TEST_F(AdsRevenueTest, ThreeImpressionsInOneFrameGoOutTwoSecondsApartInArrivalOrder) {
    BackEndsUp();
    StartUp();
    ads->paidEventDelay = 2;
    ads->InterstitialAd_OnPaidEvent("unit", FakeMaxMediation::Info("INTER"));
    ads->RewardedAd_OnPaidEvent("unit", FakeMaxMediation::Info("REWARDED"));
    ads->OnBannerAdRevenuePaidEvent("unit", FakeMaxMediation::Info("BANNER"));
    // Pairs of seconds to step and reports expected by then. The sums are 1.9, 2.1, 4.0, 4.2 and
    // 6.2 seconds with 0, 2, 2, 4 and 6 reports: each impression adds two, one per back end, and
    // even the first waits its two seconds.
    const std::vector<std::pair<float, size_t>> timeline = {{1.9f, 0}, {0.2f, 2}, {1.9f, 2}, {0.2f, 4}, {2.0f, 6}};
    for (const auto& [seconds, reports] : timeline) {
        h.StepSeconds(seconds);
        EXPECT_EQ(Reports().size(), reports) << "at " << Time::time();
    }
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 6u);
    // Firebase's report comes before SolarEngine's for the same impression, so even places name
    // the format as text and odd places carry its number: 3 for the interstitial, 1 for the
    // rewarded ad, 8 for the banner.
    EXPECT_NE(reports[0].find(R"("ad_format":"INTER")"), std::string::npos);
    EXPECT_NE(reports[1].find(R"("ad_type":3)"), std::string::npos);
    EXPECT_NE(reports[2].find(R"("ad_format":"REWARDED")"), std::string::npos);
    EXPECT_NE(reports[3].find(R"("ad_type":1)"), std::string::npos);
    EXPECT_NE(reports[5].find(R"("ad_type":8)"), std::string::npos);
}

TEST_F(AdsRevenueTest, AMaxImpressionCarriesItsRevenueInDollarsAndAnEcpmAndNoUnitId) {
    BackEndsUp();
    StartUp();
    ads->paidEventDelay = 0;
    const std::string unit = GameKeys::GetAdKey(QZAdsType::InterstitialAd, false);
    // The unit id goes in twice, as the event's argument and inside the ad info, so a leak by
    // either way would show in the search below.
    ads->InterstitialAd_OnPaidEvent(unit, MaxAdInfo{"TestNetwork", unit, "INTER", 0.002});
    h.Step(2);
    int impressions = 0;
    for (const OutboxRecord& r : Sdk().outbox().ReadAll()) {
        EXPECT_EQ(r.parameters.find(unit), std::string::npos) << r.client << " " << r.name;
        if (r.client == "Firebase" && (r.name == "ad_impression" || r.name == "paid_ad_impression")) {
            ++impressions;
            EXPECT_NE(r.parameters.find(R"("value":0.002)"), std::string::npos) << r.parameters;
            EXPECT_NE(r.parameters.find(R"("currency":"USD")"), std::string::npos);
            EXPECT_NE(r.parameters.find(R"("ad_platform":"AppLovin")"), std::string::npos);
        }
        if (r.client == "SolarEngine" && r.kind == "ad_impression") {
            // The eCPM is revenue per thousand impressions: 0.002 dollars times 1000 gives 2.0.
            EXPECT_NE(r.parameters.find(R"("ad_ecpm":2.0)"), std::string::npos) << r.parameters;
        }
    }
    // One paid impression makes two Firebase events, "ad_impression" and "paid_ad_impression", and
    // both must pass the checks above.
    EXPECT_EQ(impressions, 2);
}

TEST_F(AdsRevenueTest, WhileFirebaseIsDownTheHeadGoesToTheTailAndStartUpIsAskedEachPeriod) {
    startup->AddComponent<PluginsManager>();
    // The simulated dependency check ends as unavailable, so Firebase stays down however often it
    // is asked to start.
    Sdk().UseFirebaseSimulator({FirebaseDependencyStatus::UnavailableOther, 0.5, false});
    StartUp();
    ads->paidEventDelay = 0;
    ads->InterstitialAd_OnPaidEvent("unit", FakeMaxMediation::Info("INTER"));
    ads->RewardedAd_OnPaidEvent("unit", FakeMaxMediation::Info("REWARDED"));
    LogCapture log;
    h.Step();
    // Nothing is dropped while the back end is down: the interstitial's report moved from head to
    // tail, which leaves the rewarded one in front.
    ASSERT_EQ(ads->paidEventsFirebaseQueue.size(), 2u);
    EXPECT_EQ(ads->paidEventsFirebaseQueue.front().adType, "rAd") << "the order rotates";
    // A second attempt about two seconds later moves the head again and restores the first order.
    // This wait holds although paidEventDelay is 0, so a back end that is down is not asked every
    // frame.
    h.StepSeconds(2.05f);
    EXPECT_EQ(ads->paidEventsFirebaseQueue.front().adType, "iAd");
    EXPECT_EQ(log.Count(LogLevel::Info, "QZ >> HandleAdPaidEvent, Firebase not initialized, returning now"), 2);
    EXPECT_EQ(CountSent("Firebase", "check"), 2) << "start-up asked again each period";
    EXPECT_EQ(CountSent("Firebase", "ad_impression"), 0);
}

TEST(AdFormatTable, MaxFormatTextOrLabelDecides) {
    struct Case {
        const char* format;
        const char* label;
        int type;
    };
    // The format text is matched by its parts, and the label counts when the text does not decide:
    // "MREC" gives 8 with "banner", 3 with "iAd" and -1 with no label. "rewarded_bann" contains
    // two matches and gives 8, so the banner test has to come before the rewarded one.
    for (const Case& c : {Case{"BANNER", "", 8}, Case{"MREC", "banner", 8}, Case{"MREC", "iAd", 3},
                          Case{"REWARDED", "", 1}, Case{"my_rewarded", "", 1}, Case{"INTER", "", 3},
                          Case{"APPOPEN", "", 2}, Case{"MREC", "", -1}, Case{"rewarded_bann", "", 8}}) {
        EXPECT_EQ(AdsManager::GetMaxAdFormat(c.format, c.label), c.type) << c.format << " / " << c.label;
    }
    // The AdMob table goes by the label alone; an unknown label gives -1 here as well.
    for (const auto& [label, type] : std::vector<std::pair<std::string, int>>{
             {"AppOpenAd", 2}, {"banner", 8}, {"rAd", 1}, {"iAd", 3}, {"nAd", 6}, {"mRec", 10}, {"other", -1}}) {
        EXPECT_EQ(AdsManagerAdmob::GetAdmobAdFormat(label), type) << label;
    }
}

// Reports still waiting for their back end when the program ends are sent after the next start.
TEST(AdsRevenueAcrossRuns, WaitingReportsSurviveTheEndOfTheProgramAndGoOutOnceAfterTheNextStart) {
    TempDir dir;
    // One call stands for one run of the program: shared state is reset and the engine is new, so
    // only the outbox directory carries anything over.
    auto run = [&](bool backEndsUp, const std::function<void(FrameHarness&, AdsManager*)>& body) {
        AdsManager::ResetShared();
        PluginsManager::ResetShared();
        FrameHarness h;
        auto& sdk = h.engine().GetSystem<SdkSystem>();
        sdk.SetOutbox(std::shared_ptr<EventOutbox>(EventOutbox::Open(dir.Path())));
        sdk.SetMaxMediation(std::make_unique<FakeMaxMediation>());
        GameObject* startup = h.Create("Startup");
        PluginsManager* plugins = startup->AddComponent<PluginsManager>();
        plugins->isFirebaseInitialized = backEndsUp;
        PluginsManager::isSolarEngineInitialized = backEndsUp;
        // Both back ends are kept down in their own way: Firebase's check fails, and SolarEngine
        // never reports that it started.
        if (!backEndsUp) {
            sdk.UseFirebaseSimulator({FirebaseDependencyStatus::UnavailableOther, 0.5, false});
            AdFaultProfile silent;
            silent.initReports = false;
            sdk.UseSolarEngineSimulator(silent);
        }
        // Added after the outbox and the back ends are in place, because the manager takes up the
        // stored queues when it is created.
        AdsManager* ads = startup->AddComponent<AdsManager>();
        body(h, ads);
        PluginsManager::ResetShared();
    };
    auto impressions = [&] {
        std::vector<std::string> formats;
        // Opened anew from the directory, so the result is what was really written there and not
        // what a finished run held in memory.
        auto outbox = EventOutbox::Open(dir.Path());
        for (const OutboxRecord& r : outbox->ReadAll())
            if (r.client == "Firebase" && r.name == "ad_impression")
                formats.push_back(r.parameters.substr(r.parameters.find("ad_format")));
        return formats;
    };
    run(false, [](FrameHarness& h, AdsManager* ads) {
        ads->InterstitialAd_OnPaidEvent("unit", FakeMaxMediation::Info("INTER"));
        ads->RewardedAd_OnPaidEvent("unit", FakeMaxMediation::Info("REWARDED"));
        // Long enough for several attempts, each of which must leave the reports queued.
        h.StepSeconds(5);
    });
    EXPECT_TRUE(impressions().empty());
    run(true, [](FrameHarness& h, AdsManager* ads) {
        // Read before the first step: both queues are already filled from the earlier run.
        EXPECT_EQ(ads->paidEventsFirebaseQueue.size(), 2u);
        EXPECT_EQ(ads->paidEventsSolarQueue.size(), 2u);
        h.StepSeconds(4.5f);
    });
    const std::vector<std::string> sent = impressions();
    ASSERT_EQ(sent.size(), 2u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(sent[0].rfind(R"(ad_format":"INTER")", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind(R"(ad_format":"REWARDED")", 0), 0u) << sent[1];
    run(true, [](FrameHarness& h, AdsManager* ads) {
        // A sent report is also removed from storage; otherwise this third run would find it and
        // send it twice.
        EXPECT_TRUE(ads->paidEventsFirebaseQueue.empty());
        EXPECT_TRUE(ads->paidEventsSolarQueue.empty());
        h.StepSeconds(3);
    });
    EXPECT_EQ(impressions().size(), 2u);
}

}  // namespace
