/*
 * Drives the game's start-up through a simulated engine and checks when the gameplay scene
 * arrives, which log lines are said and which SDK calls reach the outbox. Game time is advanced by
 * fixed-size ticks, so the expected times are game seconds rather than wall time. The log is
 * captured while a run goes on, whereas the outbox is read back from the data directory
 * afterwards. Each test works in a temporary directory of its own; the last one plays two launches
 * in the same directory, because what it checks depends on the first launch having left its data
 * there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessGame.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "support/TempDir.h"

namespace {

// Game seconds from the start until the gameplay scene is the active one, for one run through the
// splash with this ad profile.
float GameplayArrives(const std::filesystem::path& dir, const std::string& ads) {
    GameSession::Options options;
    options.dataDir = dir;
    options.ads = ads;
    GameSession session(options);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void and
    // this one returns a float. A failed start is therefore recorded and the ticks still run.
    EXPECT_TRUE(session.ok()) << session.error();
    engine::Engine engine;
    EXPECT_TRUE(session.Start(engine)) << session.error();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Splash");
    // At most 1800 ticks. They have to cover the slowest profile, noinit, which needs about 10 +
    // 7.5 = 17.5 game seconds.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        engine.Tick(HeadlessGame::kFrameSeconds);
        if (engine::SceneManager::GetActiveScene().name == "Gameplay") return engine::Time::time();
    }
    // No arrival within the budget. The value is negative so that it fails both callers' checks:
    // the one near 7.5 or more, and the one greater than 0.
    return -1;
}

TEST(StartUp, TheGameplaySceneComesSevenAndAHalfSecondsAfterTheConsentOutcome) {
    struct Case {
        const char* ads;
        float consentAt;  // when the start-up chain begins: the SDK's report, or at once without network
    };
    // Expected arrivals are 8.5 s for fill, 7.5 s for offline and 17.5 s for noinit, each within
    // 0.1 s.
    for (const Case& c : {Case{"fill", 1.0f}, Case{"offline", 0.0f}, Case{"noinit", 10.0f}}) {
        TempDir dir;
        engine::LogCapture log;
        const float arrived = GameplayArrives(dir.Path(), c.ads);
        EXPECT_NEAR(arrived, c.consentAt + 7.5f, 0.1f) << c.ads;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                            "QZ >> the mediation SDK did not report its start-up in 10 s; going on without it"),
                  std::string(c.ads) == "noinit" ? 1 : 0)
            << c.ads;
    }
}

// Raises the SDK's report a second time by hand while the first start-up is still waiting to load
// the scene, then counts log lines to tell the steps that repeat from those that run once.
TEST(StartUp, ASecondReportOfTheSdkRunsTheRoutineAgainButLoadsTheGameplaySceneOnce) {
    TempDir dir;
    GameSession::Options options;
    options.dataDir = dir.Path();
    GameSession session(options);
    engine::Engine engine;
    ASSERT_TRUE(session.Start(engine)) << session.error();
    // Created after Start, so what Start itself logs is not counted; the first report is, as it
    // comes during the ticks below.
    engine::LogCapture log;
    // Takes a point on the game clock, not a duration: until(12) after until(1.5f) plays about
    // 10.5 seconds more.
    auto until = [&](float seconds) {
        while (engine::Time::time() < seconds) engine.Tick(HeadlessGame::kFrameSeconds);
    };
    until(1.5f);  // the first report came at 1 s
    const engine::MaxSdkConfiguration again{engine::MaxConsentFlowUserGeography::Other, false, false};
    engine.GetSystem<engine::SdkSystem>().maxMediation().OnSdkInitializedEvent.Raise(&again);
    // The first report brings the scene at about 1 + 7.5 = 8.5 s, and a second load would be due
    // at about 1.5 + 7.5 = 9 s. Stopping at 12 s leaves time for a wrong second load to show in
    // the counts.
    until(12);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Gameplay");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "QZ >> ConsentCallback : 3"), 2);
    // Said twice while the next line checked is said once: the repeated routine gets as far as
    // this step but does not start the SDK again.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "QZ >> Initializing SolarEngine"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "QZ >> InitSolarSDK"), 1) << "SolarEngine is up by then";
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "QZ >> Loading the gameplay scene"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "GameAnalytics: started (simulated) for Android"), 1)
        << "started with the first report only";
    EXPECT_EQ(log.Lines(engine::LogLevel::Warning), std::vector<std::string>{});
}

// Every way the services behind the splash can fail, as --ads chooses it: the lines the run says
// (all of its errors), what the SDKs were sent, and the gameplay scene coming all the same.
TEST(StartUp, EachStartUpFailureSaysItsLinesAndTheGameplaySceneStillComes) {
    struct Case {
        const char* ads;
        // Compared as a whole and in order, so an error missing from the list fails the case too.
        std::vector<std::string> errors;  // every error line of the run
        std::vector<std::string> said;    // info and warning lines said once
        std::vector<std::string> sent;    // "client kind name" the outbox has
        std::vector<std::string> neverSent;
    };
    // The profiles differ in how far each service gets. With firebase-missing a dependencies
    // result is sent but collection is not enabled; with firebase-error even the result is absent
    // after the check. SolarEngine still reports code 0 in both, so a Firebase failure does not
    // hold it back.
    const std::vector<Case> cases = {
        {"fill",
         {},
         {"QZ >> Firebase Initialized", "QZ >> OnSolarInitCallback  code : 0"},
         {"Firebase dependencies result", "Firebase collection enabled", "Firebase event SessionStart",
          "SolarEngine custom firstOpen", "SolarEngine first_event firstAppOpen"},
         {}},
        {"solar-fail",
         {},
         {"QZ >> Firebase Initialized", "QZ >> OnSolarInitCallback  code : 100"},
         {"Firebase event SessionStart", "SolarEngine init result"},
         {"SolarEngine custom firstOpen", "SolarEngine first_event firstAppOpen"}},
        {"firebase-missing",
         {"Could not resolve all Firebase dependencies: UnavailableMissing"},
         {"QZ >> OnSolarInitCallback  code : 0"},
         {"Firebase dependencies result", "SolarEngine custom firstOpen"},
         {"Firebase collection enabled", "Firebase event SessionStart", "Firebase consent set"}},
        {"firebase-error",
         {"Error Initializing firebase"},
         {"QZ >> OnSolarInitCallback  code : 0"},
         {"Firebase dependencies check", "SolarEngine custom firstOpen"},
         {"Firebase dependencies result", "Firebase collection enabled", "Firebase event SessionStart"}},
        {"offline",
         {},
         {"QZ >> ConsentCallback : 3", "QZ >> OnSolarInitCallback  code : 102"},
         {"SolarEngine init requested"},
         {"MAX init requested", "Firebase dependencies check", "AdMob init requested"}},
        {"noinit",
         {},
         {"QZ >> the mediation SDK did not report its start-up in 10 s; going on without it",
          "QZ >> ConsentCallback : 3", "QZ >> Firebase Initialized"},
         {"MAX init requested", "Firebase event SessionStart"},
         {"MAX init complete"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        engine::LogCapture log;
        EXPECT_GT(GameplayArrives(dir.Path(), c.ads), 0) << c.ads;
        EXPECT_EQ(log.Lines(engine::LogLevel::Error), c.errors) << c.ads;
        // The two levels are added up, so a line may be at either one, but saying it twice or at
        // both fails.
        for (const std::string& line : c.said)
            EXPECT_EQ(log.Count(engine::LogLevel::Info, line) + log.Count(engine::LogLevel::Warning, line), 1)
                << c.ads << ": " << line;
        // The session and engine were locals of GameplayArrives and are gone by now, so the
        // records are read from the directory, which lives until this pass of the loop ends.
        std::vector<std::string> outbox;
        for (const engine::OutboxRecord& r : engine::EventOutbox::Open(dir.Path())->ReadAll())
            outbox.push_back(r.client + " " + r.kind + " " + r.name);
        auto has = [&](const std::string& call) {
            return std::find(outbox.begin(), outbox.end(), call) != outbox.end();
        };
        for (const std::string& call : c.sent) EXPECT_TRUE(has(call)) << c.ads << ": " << call;
        for (const std::string& call : c.neverSent) EXPECT_FALSE(has(call)) << c.ads << ": " << call;
    }
}

// Each launch's start-up calls as the outbox keeps them, in order, for the clients of the start-up.
std::vector<std::vector<std::string>> Launches(const std::filesystem::path& dir) {
    std::vector<std::vector<std::string>> launches;
    for (const engine::OutboxRecord& r : engine::EventOutbox::Open(dir)->ReadAll()) {
        // A MAX init request opens a new launch. A launch that never makes one, as with the
        // offline profile, would get no group of its own.
        if (r.client == "MAX" && r.kind == "init" && r.name == "requested") launches.emplace_back();
        if (launches.empty()) continue;
        // Firebase events and SolarEngine ad impressions are left out, as are other kinds of the
        // remaining clients, so a group holds start-up calls rather than the whole level played.
        const bool startUp = (r.client == "MAX" && (r.kind == "init" || r.kind == "consent")) ||
                             (r.client == "Firebase" && r.kind != "event") ||
                             (r.client == "AdMob" && r.kind == "init") ||
                             (r.client == "GameAnalytics" && r.kind == "init") ||
                             (r.client == "SolarEngine" && r.kind != "ad_impression");
        if (startUp) launches.back().push_back(r.client + " " + r.kind + " " + r.name);
    }
    return launches;
}

TEST(StartUp, AFirstAndASecondLaunchInOneDataDirectory) {
    TempDir dir;
    for (int launch = 0; launch < 2; ++launch) {
        HeadlessGame::Options options;
        options.autoplay = true;
        options.levels = 1;
        options.dataDir = dir.Path();
        ASSERT_EQ(HeadlessGame::Play(options, [](const std::string&) {}).exitCode, 0);
    }
    const auto launches = Launches(dir.Path());
    // Must stop the test on failure, as launches[0] and launches[1] are indexed below.
    ASSERT_EQ(launches.size(), 2u);
    for (const auto& calls : launches) {
        // Position of the first match, or calls.size() when absent. With 9 calls a missing one
        // gives 9, which is not less than any position found, so the chain of comparisons below
        // also proves presence, closed by the last one against end.
        auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
        const auto end = static_cast<std::ptrdiff_t>(calls.size());
        ASSERT_LT(at("MAX init complete"), end);
        EXPECT_LT(at("MAX init requested"), at("MAX init complete"));
        EXPECT_LT(at("MAX init complete"), at("MAX consent has_user_consent"));
        EXPECT_LT(at("MAX consent has_user_consent"), at("GameAnalytics init Android"));
        EXPECT_LT(at("GameAnalytics init Android"), at("Firebase dependencies check"));
        EXPECT_LT(at("Firebase dependencies check"), at("AdMob init requested"));
        EXPECT_LT(at("AdMob init requested"), at("SolarEngine init requested"));
        EXPECT_LT(at("SolarEngine init requested"), end);
    }
    // Counts rather than positions, since a repeated first-open call would go unnoticed by a
    // search for the first match.
    auto count = [](const std::vector<std::string>& calls, const std::string& call) {
        return std::count(calls.begin(), calls.end(), call);
    };
    EXPECT_EQ(count(launches[0], "SolarEngine custom firstOpen"), 1);
    EXPECT_EQ(count(launches[0], "SolarEngine first_event firstAppOpen"), 1);
    EXPECT_EQ(count(launches[1], "SolarEngine custom firstOpen"), 0) << "not the first launch any more";
    EXPECT_EQ(count(launches[1], "SolarEngine first_event firstAppOpen"), 0);
}

}  // namespace
