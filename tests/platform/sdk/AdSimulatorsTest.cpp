/*
 * Steps a frame harness through simulated ad and consent SDKs and compares what they report with
 * expected lists. Fault profiles come from JSON or are filled in by hand; SdkSystem turns one into
 * a simulator, listener objects subscribe to its events, and the clock is stepped past each
 * configured delay before a result is read. Notifications arrive on later frames, not inside the
 * call that causes them, so each test must step before it checks. Listeners have to be subscribed
 * before InitializeSdk, and a fixture's Make may run several times in one test, each time setting
 * up a simulator again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/sdk/AdFaultProfile.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "support/FrameHarness.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Points into the source tree through a macro set by the build, so editing the shipped JSON can
// make the first test fail.
const std::filesystem::path kProfiles = std::filesystem::path(RAGRAIL_SOURCE_DIR) / "content/settings/ad_profiles.json";

TEST(AdFaultProfile, TheShippedProfilesEachChangeWhatTheirNameSays) {
    std::string error;
    // The vector comparison covers order as well as content: adding, removing or reordering a
    // profile in the file means changing this list too.
    EXPECT_EQ(AdFaultProfile::Names(kProfiles, error),
              (std::vector<std::string>{"fill", "nofill", "slow", "offline", "noinit", "showfail", "early-close",
                                        "flaky", "solar-fail", "firebase-missing", "firebase-error"}));
    // A profile that does not load is reported with its error, then replaced by a default one, so
    // the checks after it still run.
    auto load = [&](const char* name) {
        auto p = AdFaultProfile::Load(kProfiles, name, error);
        EXPECT_TRUE(p) << error;
        return p.value_or(AdFaultProfile{});
    };
    // "fill" is the baseline where nothing goes wrong; the profiles below are each checked for the
    // field in which they depart from it.
    const AdFaultProfile fill = load("fill");
    EXPECT_TRUE(fill.fills && fill.networkReachable && fill.initReports && !fill.showFails && !fill.flaky);
    EXPECT_TRUE(fill.solarEngineInitCode == 0 && fill.firebaseDependencies == "Available" && !fill.firebaseCheckFails);
    EXPECT_FALSE(load("nofill").fills);
    EXPECT_GT(load("slow").loadSeconds, 6) << "longer than the rewarded wait";
    EXPECT_FALSE(load("offline").networkReachable);
    EXPECT_FALSE(load("noinit").initReports);
    EXPECT_TRUE(load("showfail").showFails);
    EXPECT_TRUE(load("early-close").viewerClosesEarly);
    EXPECT_TRUE(load("flaky").flaky);
    EXPECT_NE(load("solar-fail").solarEngineInitCode, 0);
    EXPECT_EQ(load("firebase-missing").firebaseDependencies, "UnavailableMissing");
    EXPECT_TRUE(load("firebase-error").firebaseCheckFails);
    EXPECT_TRUE(load("firebase-error").fills) << "only the start-up fails";
}

// Each case must fail to load, and its one error string must hold both the path of the file and
// the fragment in says. Only a fragment is compared, so the rest of the wording is free to change.
TEST(AdFaultProfile, ABadFileOrNameIsOneErrorThatSaysWhatAndWhere) {
    TempDir dir;
    // The file's text, the profile asked for, and what the error has to contain.
    struct Case {
        const char* text;
        const char* name;
        const char* says;
    };
    for (const Case& c :
         {Case{R"({"fill": {}})", "sometimes", "no profile \"sometimes\" (there are: fill)"},
          Case{R"({"fill": {"loadSeconds": "long"}})", "fill", "profile \"fill\" \"loadSeconds\" has the wrong type"},
          Case{R"({"fill": {"fils": false}})", "fill", "unknown field \"fils\""},
          Case{R"({"fill": {"firebaseDependencies": "Sometimes"}})", "fill",
               "\"firebaseDependencies\" is \"Sometimes\", not one of Available, "},
          Case{R"({"fill": {"firebaseCheckFails": "yes"}})", "fill",
               "profile \"fill\" \"firebaseCheckFails\" has the wrong type"},
          Case{R"({"fill": {"solarEngineInitCode": 1.5}})", "fill",
               "profile \"fill\" \"solarEngineInitCode\" has the wrong type"},
          Case{R"({"defaults": 3, "fill": {}})", "fill", "\"defaults\" is not an object"},
          Case{"[1, 2", "fill", "not a JSON object"}}) {
        // Every case overwrites the same file, while the error string is new in each round, so
        // text from an earlier case cannot satisfy a later one.
        TempDir::Write(dir / "p.json", c.text);
        std::string error;
        EXPECT_FALSE(AdFaultProfile::Load(dir / "p.json", c.name, error));
        EXPECT_NE(error.find((dir / "p.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // A file that is not there gives an error of its own, apart from those about its content.
    EXPECT_FALSE(AdFaultProfile::Load(dir / "missing.json", "fill", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// Seeds 7 and 7 must agree over 40 rounds and seed 8 must differ, which is what makes a flaky run
// repeatable from its seed.
TEST(AdFaultDice, TheSameSeedRollsTheSameFaults) {
    AdFaultDice a(7), b(7), c(8);
    std::vector<int> ra, rb, rc;
    for (int i = 0; i < 40; ++i) {
        // Packs a load roll and a show roll into one number, so a single comparison covers both:
        // load value 1 with show value 2 gives 1 * 3 + 2 = 5, and both at 0 give 0.
        ra.push_back(static_cast<int>(a.NextLoad()) * 3 + static_cast<int>(a.NextShow()));
        rb.push_back(static_cast<int>(b.NextLoad()) * 3 + static_cast<int>(b.NextShow()));
        rc.push_back(static_cast<int>(c.NextLoad()) * 3 + static_cast<int>(c.NextShow()));
    }
    EXPECT_EQ(ra, rb);
    EXPECT_NE(ra, rc);
    // A count of 40 zeros would mean that neither kind of roll ever left its value 0.
    EXPECT_NE(std::count(ra.begin(), ra.end(), 0), 40) << "some faults come up";
}

// Hears the simulator's notifications with the frame each came in.
class Heard : public Object {
public:
    // Entries stand in order of arrival and nothing more is kept, so a test that cares about the
    // frame has to look between two steps.
    std::vector<std::string> what;
    void Loaded(const std::string&, const MaxAdInfo&) { what.push_back("loaded"); }
    // The message is kept because tests tell a missing fill from a missing start-up by it.
    void Failed(const std::string&, const MaxErrorInfo& e) { what.push_back("load failed: " + e.message); }
    void Displayed(const std::string&, const MaxAdInfo&) { what.push_back("displayed"); }
    void DisplayFailed(const std::string&, const MaxErrorInfo&, const MaxAdInfo&) { what.push_back("display failed"); }
    void Reward(const std::string&, const MaxReward&, const MaxAdInfo&) { what.push_back("reward"); }
    void Hidden(const std::string&, const MaxAdInfo&) { what.push_back("hidden"); }
    void Paid(const std::string&, const MaxAdInfo& info) { what.push_back("paid " + info.adFormat); }
    void State(bool paused) { what.push_back(paused ? "paused" : "resumed"); }
};

class MaxSimulatorTest : public ::testing::Test {
protected:
    // Takes the profile by value and overwrites its four durations, so the step lengths in the
    // tests fit whatever faults the caller chose. The final 0.6 s outlasts the 0.5 s start-up, so
    // on return the simulator is ready to load unless the profile keeps start-up silent. Calling
    // it again points max at the newly requested simulator and subscribes the same listener to
    // that one.
    void Make(AdFaultProfile profile) {
        profile.initSeconds = 0.5;
        profile.loadSeconds = 1;
        profile.adSeconds = 4;
        profile.viewerClosesAfter = 1;
        // The fixed seed 3 keeps any rolled faults the same from run to run.
        max = &h.engine().GetSystem<SdkSystem>().UseMaxMediationSimulator(profile, 3);
        max->OnRewardedAdLoadedEvent.Subscribe(&heard, &Heard::Loaded);
        max->OnRewardedAdLoadFailedEvent.Subscribe(&heard, &Heard::Failed);
        max->OnRewardedAdDisplayedEvent.Subscribe(&heard, &Heard::Displayed);
        max->OnRewardedAdFailedToDisplayEvent.Subscribe(&heard, &Heard::DisplayFailed);
        max->OnRewardedAdReceivedRewardEvent.Subscribe(&heard, &Heard::Reward);
        max->OnRewardedAdHiddenEvent.Subscribe(&heard, &Heard::Hidden);
        max->OnRewardedAdRevenuePaidEvent.Subscribe(&heard, &Heard::Paid);
        max->OnApplicationStateChangedEvent.Subscribe(&heard, &Heard::State);
        max->InitializeSdk();
        h.StepSeconds(0.6f);
    }
    // Needs an empty heard list on entry, because that is how it shows that the load call itself
    // notifies nobody. It then steps 1.05 s, just past the 1 s load time, so the outcome has
    // arrived on return.
    void LoadRewarded() {
        max->LoadRewardedAd(kUnit);
        EXPECT_TRUE(heard.what.empty()) << "never inside the call";
        h.StepSeconds(1.05f);
    }

    static constexpr const char* kUnit = "ca-app-pub-3940256099942544/5224354917";
    test::FrameHarness h;
    Heard heard;
    // Borrowed from SdkSystem, and null until Make has run.
    MaxMediationSimulator* max = nullptr;
};

// Follows one ad through its whole life: loaded, shown, counted down for 4 s, rewarded, then
// closed by a tap on the real button.
TEST_F(MaxSimulatorTest, ARewardedAdCountsDownPaysAtTheEndAndItsCloseButtonClosesIt) {
    Make({});
    LoadRewarded();
    ASSERT_EQ(heard.what, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(max->IsRewardedAdReady(kUnit));
    // The tap further down goes through the UI's event system, so both a scripted pointer and an
    // EventSystem object have to exist first.
    ScriptedPointer& pointer = ScriptedPointer::Install();
    h.Create("EventSystem")->AddComponent<EventSystem>();
    max->ShowRewardedAd(kUnit);
    ASSERT_NE(max->openView(), nullptr);
    EXPECT_FALSE(max->IsRewardedAdReady(kUnit)) << "an ad shows once";
    // Showing opens the view at once, but its notifications need this frame to arrive.
    h.Step();
    EXPECT_EQ(heard.what, (std::vector<std::string>{"loaded", "displayed", "paid REWARDED"}));
    AdView* view = max->openView();
    EXPECT_FALSE(view->closeButton()->IsInteractable()) << "no close during the count-down";
    // Together with the single frame above, 3.9 s stays short of the 4 s count-down; the next 0.2
    // s crosses it.
    h.StepSeconds(3.9f);
    EXPECT_FALSE(view->rewardEarned());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(view->rewardEarned());
    EXPECT_TRUE(view->closeButton()->IsInteractable());
    // The view knows of the reward first; one more frame makes sure the listener has heard of it.
    h.Step();
    EXPECT_EQ(heard.what.back(), "reward");
    pointer.Tap(view->closeButton()->GetComponent<RectNode>()->ScreenRect().center());
    // Gives the tap a few frames to be read, close the view and send its notification.
    h.Step(3);
    EXPECT_EQ(heard.what.back(), "hidden");
    EXPECT_EQ(max->openView(), nullptr);
    // Guards against a close that is reported twice, which a look at the last entry alone would
    // miss.
    EXPECT_EQ(std::count(heard.what.begin(), heard.what.end(), "hidden"), 1);
    EXPECT_EQ(max->counts().rewards, 1);
}

// Runs load and show under three faults and compares the full sequence, so a missing, extra or
// misplaced notification fails. Under early-close the ad is paid for and hidden, yet no reward
// appears.
TEST_F(MaxSimulatorTest, ProfilesChangeWhatHappensToALoadAndAShow) {
    struct Case {
        const char* name;
        AdFaultProfile profile;
        std::vector<std::string> expected;
    };
    AdFaultProfile nofill, showfail, early;
    nofill.fills = false;
    showfail.showFails = true;
    early.viewerClosesEarly = true;
    for (const Case& c : {Case{"nofill", nofill, {"load failed: No Fill", "display failed"}},
                          Case{"showfail", showfail, {"loaded", "display failed"}},
                          Case{"early-close", early, {"loaded", "displayed", "paid REWARDED", "hidden"}}}) {
        SCOPED_TRACE(c.name);
        // Without this, the previous round's entries would trip the empty check in LoadRewarded.
        heard.what.clear();
        Make(c.profile);
        LoadRewarded();
        // Called even when the load failed: with nothing to show, the caller still hears a display
        // failure instead of silence.
        max->ShowRewardedAd(kUnit);
        // Longer than the 4 s ad and the 1 s early close, so nothing is still pending when the
        // list is compared.
        h.StepSeconds(7);
        EXPECT_EQ(heard.what, c.expected);
    }
}

TEST_F(MaxSimulatorTest, WithoutStartUpALoadFailsAtTheNextFrameWithAReason) {
    AdFaultProfile silent;
    silent.initReports = false;
    Make(silent);
    // Make has already stepped past the start-up time, so this is a start-up that never reports,
    // not one still running.
    EXPECT_FALSE(max->IsSdkInitialized());
    max->LoadRewardedAd(kUnit);
    EXPECT_TRUE(heard.what.empty());
    h.Step();
    EXPECT_EQ(heard.what, std::vector<std::string>{"load failed: the SDK has not started"});
}

TEST_F(MaxSimulatorTest, PauseAndResumeAreReportedAtTheNextFrame) {
    Make({});
    h.engine().GetSystem<SdkSystem>().SetApplicationPaused(true);
    // The repeated call must add nothing: the list at the end holds a single "paused".
    h.engine().GetSystem<SdkSystem>().SetApplicationPaused(true);
    EXPECT_TRUE(heard.what.empty());
    h.Step();
    h.engine().GetSystem<SdkSystem>().SetApplicationPaused(false);
    h.Step();
    EXPECT_EQ(heard.what, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(MaxSimulatorTest, TheOutboxShowsTheTrafficButNoSecret) {
    // Registered before the simulator exists, so the traffic it writes from its first call on is
    // covered.
    EventOutbox::AddSecret(kUnit);
    Make({});
    LoadRewarded();
    auto& outbox = h.engine().GetSystem<SdkSystem>().outbox();
    // Puts the secret in the name and inside the JSON on purpose, since both must come back
    // without it.
    outbox.Append("Test", "echo", kUnit, std::string(R"({"unit": ")") + kUnit + "\"}");
    std::vector<std::string> names;
    for (const OutboxRecord& r : outbox.ReadAll()) {
        EXPECT_EQ(r.parameters.find(kUnit), std::string::npos) << r.parameters;
        EXPECT_EQ(r.name.find(kUnit), std::string::npos);
        names.push_back(r.client + " " + r.kind + " " + r.name);
    }
    // The simulator writes the first four records itself during Make and LoadRewarded; in the last
    // one the name that was the secret reads as [redacted].
    EXPECT_EQ(names, (std::vector<std::string>{"MAX init requested", "MAX init complete", "MAX rewarded load",
                                               "MAX rewarded loaded", "Test echo [redacted]"}));
}

TEST(AdMobSimulator, StartUpReportsTwoAdaptersAndAShownAdClosesWithRevenueInMicros) {
    test::FrameHarness h;
    AdFaultProfile profile;
    // Only the ad's length is set here; the steps for start-up and loading below must outlast the
    // profile's default delays.
    profile.adSeconds = 1;
    AdMobSimulator& admob = h.engine().GetSystem<SdkSystem>().UseAdMobSimulator(profile);
    AdMobInitializationStatus status;
    admob.Initialize([&](const AdMobInitializationStatus& s) { status = s; });
    h.StepSeconds(1.1f);
    ASSERT_EQ(status.size(), 2u);
    // One adapter stays NotReady although start-up has reported, so code under test cannot take
    // the report to mean that all of them are ready.
    EXPECT_EQ(status[0].second.initializationState, AdapterStatus::State::NotReady);
    EXPECT_EQ(status[1].second.initializationState, AdapterStatus::State::Ready);
    std::shared_ptr<AppOpenAdObject> ad;
    // The error argument is ignored: a failed load leaves ad empty and the ASSERT below catches
    // it.
    admob.LoadAppOpenAd("unit-given", [&](std::shared_ptr<AppOpenAdObject> a, std::optional<AdMobAdError>) { ad = a; });
    h.StepSeconds(1.6f);
    ASSERT_TRUE(ad);
    std::vector<std::string> heard;
    ad->OnAdFullScreenContentOpened = [&] { heard.push_back("opened"); };
    // The value is in micros, millionths of a currency unit, so the 1500 expected below is 0.0015.
    ad->OnAdPaid = [&](const AdMobAdValue& v) { heard.push_back("paid " + std::to_string(v.value)); };
    ad->OnAdFullScreenContentClosed = [&] { heard.push_back("closed"); };
    ad->Show();
    ASSERT_NE(admob.openView(), nullptr);
    EXPECT_EQ(admob.openView()->kind(), AdView::Kind::AppOpen);
    // Nobody taps in this test; the 1 s ad has to close by itself within this time.
    h.StepSeconds(2.2f);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "paid 1500", "closed"}));
    // The second show must open nothing, and the count of shows stays at 1.
    ad->Show();
    h.Step();
    EXPECT_EQ(admob.showCount(), 1) << "an app-open ad shows once";
}

}  // namespace

namespace {

// Hears the start-up report of the mediation simulator.
class Started : public engine::Object {
public:
    std::vector<engine::MaxSdkConfiguration> reports;
    // A null configuration is stored as a default one, so the number of reports still equals the
    // number of calls.
    void Heard(const engine::MaxSdkConfiguration* c) { reports.push_back(c ? *c : engine::MaxSdkConfiguration{}); }
};

class ConsentFlowTest : public ::testing::Test {
protected:
    // Sets the consent flow and the listener but leaves InitializeSdk to the caller. The choice is
    // stored in the fixture's directory, so a second call within one test acts as the next start
    // of the app and finds what the first one kept. An empty answer means that none was given
    // beforehand.
    engine::MaxMediationSimulator& Make(engine::MaxConsentFlowUserGeography region, std::optional<bool> answer = {}) {
        engine::AdFaultProfile profile;
        profile.initSeconds = 0.5;
        auto& max = h.engine().GetSystem<engine::SdkSystem>().UseMaxMediationSimulator(profile);
        max.SetConsentFlow({region, answer, dir / "max_consent.json"});
        max.OnSdkInitializedEvent.Subscribe(&started, &Started::Heard);
        return max;
    }
    void Tap(engine::Button* button) {
        pointer.Tap(button->GetComponent<engine::RectNode>()->ScreenRect().center());
        h.Step(3);
    }

    TempDir dir;
    engine::test::FrameHarness h;
    engine::ScriptedPointer& pointer = engine::ScriptedPointer::Install();
    // Members are initialised from top to bottom, so h must stay above this line. The object is
    // there so that taps reach the dialog's buttons.
    engine::EventSystem* events = h.Create("EventSystem")->AddComponent<engine::EventSystem>();
    Started started;
};

TEST_F(ConsentFlowTest, InTheConsentRegionTheDialogAsksOnceAndTheChoiceIsKept) {
    auto& max = Make(engine::MaxConsentFlowUserGeography::Gdpr);
    max.InitializeSdk();
    // Four times the 0.5 s start-up, which shows that the open dialog holds the report back and
    // not a lack of time.
    h.StepSeconds(2);
    ASSERT_NE(max.consentDialog(), nullptr) << "start-up waits for the answer";
    EXPECT_TRUE(started.reports.empty());
    Tap(max.consentDialog()->declineButton());
    EXPECT_EQ(max.consentDialog(), nullptr);
    h.StepSeconds(0.6f);
    ASSERT_EQ(started.reports.size(), 1u);
    EXPECT_EQ(started.reports[0].consentFlowUserGeography, engine::MaxConsentFlowUserGeography::Gdpr);
    EXPECT_TRUE(started.reports[0].isUserConsentSet);
    EXPECT_FALSE(started.reports[0].hasUserConsent);
    // Compares the whole file, so key, spacing and final newline are part of the check.
    EXPECT_EQ(TempDir::Read(dir / "max_consent.json"), "{\"consent\":false}\n");

    auto& again = Make(engine::MaxConsentFlowUserGeography::Gdpr);  // the next start
    again.InitializeSdk();
    EXPECT_EQ(again.consentDialog(), nullptr) << "the kept choice is not asked again";
    h.StepSeconds(0.6f);
    // The listener also serves the first simulator, hence two reports in total.
    ASSERT_EQ(started.reports.size(), 2u);
    EXPECT_FALSE(started.reports[1].hasUserConsent);

    std::vector<std::string> completed;
    // The callback gets an empty optional on success and an error otherwise.
    again.ShowCmpForExistingUser(
        [&](std::optional<engine::MaxErrorInfo> e) { completed.push_back(e ? "error" : "done"); });
    ASSERT_NE(again.consentDialog(), nullptr) << "the settings' button asks again";
    Tap(again.consentDialog()->acceptButton());
    EXPECT_EQ(completed, std::vector<std::string>{"done"});
    EXPECT_EQ(TempDir::Read(dir / "max_consent.json"), "{\"consent\":true}\n");
}

TEST_F(ConsentFlowTest, OutsideTheRegionOrWithAnAnswerGivenBeforehandNoDialogShows) {
    struct Case {
        engine::MaxConsentFlowUserGeography region;
        std::optional<bool> answer;
        // These two together tell a refusal (set, no consent) from a question never asked (not
        // set, no consent).
        bool set, consent;
    };
    for (const Case& c : {Case{engine::MaxConsentFlowUserGeography::Other, std::nullopt, false, false},
                          Case{engine::MaxConsentFlowUserGeography::Gdpr, true, true, true},
                          Case{engine::MaxConsentFlowUserGeography::Gdpr, false, true, false}}) {
        // A choice left from an earlier case could otherwise decide this one.
        std::filesystem::remove(dir / "max_consent.json");
        started.reports.clear();
        auto& max = Make(c.region, c.answer);
        max.InitializeSdk();
        EXPECT_EQ(max.consentDialog(), nullptr);
        h.StepSeconds(0.6f);
        ASSERT_EQ(started.reports.size(), 1u);
        EXPECT_EQ(started.reports[0].isUserConsentSet, c.set);
        EXPECT_EQ(started.reports[0].hasUserConsent, c.consent);
    }
}

TEST(ConsentFlowSettings, TheRegionComesFromTheSettingsFileOrSaysWhatIsWrong) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(engine::ConsentFlowSettings::DefaultRegion(
                  std::filesystem::path(RAGRAIL_SOURCE_DIR) / "content/settings/consent.json", error),
              engine::MaxConsentFlowUserGeography::Other);
    EXPECT_TRUE(error.empty()) << error;
    TempDir::Write(dir / "c.json", R"({"region": "europe"})");
    // An unknown region falls back to Other, and the error names the file and the field.
    EXPECT_EQ(engine::ConsentFlowSettings::DefaultRegion(dir / "c.json", error),
              engine::MaxConsentFlowUserGeography::Other);
    EXPECT_NE(error.find((dir / "c.json").string() + ": \"region\" is not"), std::string::npos) << error;
    TempDir::Write(dir / "c.json", R"({"region": "gdpr"})");
    error.clear();
    EXPECT_EQ(engine::ConsentFlowSettings::DefaultRegion(dir / "c.json", error),
              engine::MaxConsentFlowUserGeography::Gdpr);
}

}  // namespace
