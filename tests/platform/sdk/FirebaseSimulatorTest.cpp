/*
 * Checks the simulated Firebase client: its dependency check, its event log and its consent
 * settings. The fixture takes the client from the engine's SdkSystem and keeps what the dependency
 * callback reports in one shared record. Requests return at once and complete through the
 * main-thread dispatcher, so tests step frames before they look at the result. Events and settings
 * are checked through the outbox, where each call leaves one record in the order it was made.
 */
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/sdk/FirebaseSimulator.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/MemoryOutbox.h"
#include "support/FrameHarness.h"

using engine::FirebaseConsentStatus;
using engine::FirebaseConsentType;
using engine::FirebaseDependencyStatus;
using engine::FirebaseParameter;

namespace {

// The starting values match no result the tests expect: the status differs from both expected
// ones, and a default thread id belongs to no running thread. A callback that did not run
// therefore cannot pass for one that did.
struct Completion {
    int calls = 0;
    uint64_t frame = 0;
    std::thread::id thread;
    FirebaseDependencyStatus status = FirebaseDependencyStatus::UnavailableOther;
};

class FirebaseTest : public ::testing::Test {
protected:
    engine::test::FrameHarness h;
    // Initialised from the harness, so it must stay declared after it.
    engine::SdkSystem& sdk = h.engine().GetSystem<engine::SdkSystem>();
    Completion done;

    // Captures the fixture and writes to its one record, so callbacks from several checks in a
    // test would add up in the same call count.
    engine::FirebaseClient::DependencyCallback Callback() {
        return [this](FirebaseDependencyStatus status) {
            ++done.calls;
            done.frame = engine::Time::frameCount();
            done.thread = std::this_thread::get_id();
            done.status = status;
        };
    }
};

}  // namespace

// Even with a delay of zero the callback waits for a later frame. Three steps bring the frame
// counter to 3, the check starts there, and the completion comes in frame 4.
TEST_F(FirebaseTest, DependencyCheckCompletesOnTheMainThreadInALaterFrame) {
    auto& firebase = sdk.UseFirebaseSimulator({.dependencyCheckSeconds = 0});
    h.Step(3);
    EXPECT_TRUE(firebase.CheckAndFixDependenciesAsync(Callback()));
    EXPECT_EQ(done.calls, 0);
    h.Step();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.frame, 4u);
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    EXPECT_EQ(done.status, FirebaseDependencyStatus::Available);
}

TEST_F(FirebaseTest, DependencyCheckTakesItsConfiguredRealTimeAndStatus) {
    auto& firebase = sdk.UseFirebaseSimulator(
        {.dependencyStatus = FirebaseDependencyStatus::UnavailableMissing, .dependencyCheckSeconds = 0.5});
    // A time scale of zero stops scaled game time, so a completion after this can come from
    // unscaled time alone. At 60 frames a second, 0.5 s is 30 frames: 29 are too few and the next
    // one completes the check.
    engine::Time::SetTimeScale(0);  // the SDK keeps real time
    firebase.CheckAndFixDependenciesAsync(Callback());
    h.Step(29);
    EXPECT_EQ(done.calls, 0);
    h.Step();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.status, FirebaseDependencyStatus::UnavailableMissing);
    EXPECT_EQ(engine::EnumName(done.status), "UnavailableMissing");
}

// The return value is the sole sign of this failure. Code that waits for the callback without
// looking at it would wait forever.
TEST_F(FirebaseTest, CheckThatCannotStartReturnsFalseAndNeverCallsBack) {
    auto& firebase = sdk.UseFirebaseSimulator({.checkFailsToStart = true});
    EXPECT_FALSE(firebase.CheckAndFixDependenciesAsync(Callback()));
    h.StepSeconds(5);
    EXPECT_EQ(done.calls, 0);
}

// The dispatcher is declared outside the inner block, so it outlives the client whose job it still
// holds.
TEST_F(FirebaseTest, ACheckOutlivedByItsDispatcherNeverCallsIntoAGoneClient) {
    // The clock stands still at zero, which is enough because the check has no delay.
    engine::MainThreadDispatcher dispatcher([] { return 0.0; });
    {
        engine::FirebaseSimulator firebase(dispatcher, std::make_shared<engine::MemoryOutbox>(),
                                           {.dependencyCheckSeconds = 0});
        firebase.CheckAndFixDependenciesAsync(Callback());
    }
    // A result of 1 means the queued job did run after its client was destroyed. The job must
    // therefore notice that the client is gone and leave the callback alone.
    EXPECT_EQ(dispatcher.Pump(), 1);
    EXPECT_EQ(done.calls, 0);
}

// Covers the three ways to pass parameters: one, a list and none. The JSON is compared as text
// because parsing it into a sorted object would hide a change of order.
TEST_F(FirebaseTest, EventsKeepTheirParametersInOrderWithTheirTypes) {
    auto& firebase = sdk.firebase();
    firebase.LogEvent("SessionStart", FirebaseParameter("session", "start"));
    // The list mixes text, a fraction and two integer widths. Both integers must come out without
    // a decimal point.
    firebase.LogEvent("paid_ad_impression",
                      {{"ad_platform", "max"}, {"value", 0.0125}, {"count", int64_t{3}}, {"one", 1}});
    firebase.LogEvent("iad_show");

    auto all = sdk.outbox().ReadAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].client, "Firebase");
    EXPECT_EQ(all[0].kind, "event");
    EXPECT_EQ(all[0].name, "SessionStart");
    EXPECT_EQ(all[0].parameters, R"({"session":"start"})");
    EXPECT_EQ(all[1].parameters, R"({"ad_platform":"max","value":0.0125,"count":3,"one":1})");
    EXPECT_EQ(all[2].parameters, "{}");
}

// Consent is merged by type: the second call names AdStorage alone, and AdUserData keeps its
// earlier Denied.
TEST_F(FirebaseTest, ConsentCollectionAndSettingsAreKeptAndRecorded) {
    auto& firebase = sdk.UseFirebaseSimulator({});
    firebase.SetConsent({{FirebaseConsentType::AnalyticsStorage, FirebaseConsentStatus::Granted},
                         {FirebaseConsentType::AdStorage, FirebaseConsentStatus::Denied},
                         {FirebaseConsentType::AdUserData, FirebaseConsentStatus::Denied},
                         {FirebaseConsentType::AdPersonalization, FirebaseConsentStatus::Denied}});
    firebase.SetConsent({{FirebaseConsentType::AdStorage, FirebaseConsentStatus::Granted}});
    firebase.SetAnalyticsCollectionEnabled(false);
    // Logged while collection is off, so it is recorded under its own kind, event_uncollected,
    // instead of being dropped or mixed with normal events.
    firebase.LogEvent("rad_show", FirebaseParameter("radShow", 1));
    firebase.SetAnalyticsCollectionEnabled(true);
    firebase.SetLogLevel(engine::FirebaseLogLevel::Debug);

    EXPECT_EQ(firebase.consent().at(FirebaseConsentType::AdStorage), FirebaseConsentStatus::Granted);
    EXPECT_EQ(firebase.consent().at(FirebaseConsentType::AdUserData), FirebaseConsentStatus::Denied);
    EXPECT_TRUE(firebase.collectionEnabled());
    std::vector<std::string> seen;
    for (const auto& r : sdk.outbox().ReadAll()) seen.push_back(r.kind + " " + r.name + " " + r.parameters);
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{
            R"(consent set {"AnalyticsStorage":"Granted","AdStorage":"Denied","AdUserData":"Denied","AdPersonalization":"Denied"})",
            R"(consent set {"AdStorage":"Granted"})", "collection disabled {}",
            R"(event_uncollected rad_show {"radShow":1})", "collection enabled {}",
            R"(config log_level {"level":"Debug"})"}));
}

// The Firebase client is taken before the outbox is replaced and must still write to the new one,
// so a client may not hold on to the outbox it started with. The address check shows that the
// system uses the given object and not a copy.
TEST_F(FirebaseTest, SimulatorsFollowTheOutboxTheSystemIsGiven) {
    auto& firebase = sdk.firebase();
    auto outbox = std::make_shared<engine::MemoryOutbox>();
    sdk.SetOutbox(outbox);
    firebase.LogEvent("SessionStart");
    sdk.gameAnalytics().NewDesignEvent("GameStart");
    EXPECT_EQ(outbox->Count(), 2);
    EXPECT_EQ(&sdk.outbox(), outbox.get());
}
