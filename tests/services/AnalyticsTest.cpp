/*
 * Runs the analytics managers against simulated clients and checks what reaches the outbox, what
 * remote configuration writes into UserPrefs and what gets logged. The fixture resets the game
 * around each test and holds the harness whose SdkSystem gives access to the GameAnalytics
 * simulator and the outbox. Remote values are pushed into the simulator, arrive with a frame step,
 * are read by GAManager into UserPrefs, and are gathered by Current() for comparison. Firebase
 * events take a separate path: FirebaseAnalyticsManager drops them until a PluginsManager in the
 * scene has isFirebaseInitialized set.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/GameKeys.h"
#include "common/UserPrefs.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/PlayerStore.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/GAManager.h"
#include "services/PluginsManager.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"

using namespace engine;

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// The advertising settings remote configuration writes, as one value to compare.
struct AdSettings {
    bool canShowAppOpen;
    bool canShowBanner;
    int interstitialAdAfterLvl;
    int adAfterTimeNewUser;
    int adAfterTimeOldUser;
    int appOpenFirstLaunch;
    // Memberwise, so a field added to the struct is compared at once; operator<< and Current()
    // have to be extended by hand.
    bool operator==(const AdSettings&) const = default;
};

// GoogleTest finds this overload when a comparison fails and prints the six values in declaration
// order, with the flags as 1 or 0.
std::ostream& operator<<(std::ostream& out, const AdSettings& s) {
    return out << "{" << s.canShowAppOpen << ", " << s.canShowBanner << ", " << s.interstitialAdAfterLvl << ", "
               << s.adAfterTimeNewUser << ", " << s.adAfterTimeOldUser << ", " << s.appOpenFirstLaunch << "}";
}

AdSettings Current() {
    // Filled by position, so the order must follow the struct. Swapping two of the four int
    // settings would still compile and would compare the wrong values.
    return {UserPrefs::canShowAppOpen,     UserPrefs::canShowBanner,      UserPrefs::interstitialAdAfterLvl,
            UserPrefs::adAfterTimeNewUser, UserPrefs::adAfterTimeOldUser, UserPrefs::appOpenFirstLaunch};
}

// The settings in force before any remote value is applied. Tests compare against it to show that
// nothing has been written yet.
constexpr AdSettings kStartUp{true, true, 3, 45, 30, 0};

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        // The member h is built before this body runs and destroyed after the destructor's body,
        // so both resets happen while the harness exists.
        game::test::ResetGame();
        GameKeys::Reload();
    }
    ~AnalyticsTest() override { game::test::ResetGame(); }

    SdkSystem& Sdk() { return h.engine().GetSystem<SdkSystem>(); }
    // A client whose server never answers by itself: tests push what the server sends.
    GameAnalyticsSimulator& UseGameAnalytics(std::vector<std::string> platforms = {"Android"}) {
        // Each name in platforms stands for one entry in the client's settings, in the given
        // order, and a name may be repeated.
        GameAnalyticsSimulatorOptions options;
        options.platforms = std::move(platforms);
        options.remoteConfigFile = Resources::ContentRoot() / "settings/remote_config.json";
        // The client stays not ready until a test calls PushRemoteConfigs, which leaves the moment
        // of arrival to the test.
        options.neverReady = true;
        return Sdk().UseGameAnalyticsSimulator(options);
    }
    // Copies one client's records in outbox order. Without a kind, all of that client's records
    // are taken.
    std::vector<OutboxRecord> Sent(std::string_view client, std::optional<std::string_view> kind = std::nullopt) {
        std::vector<OutboxRecord> out;
        for (const OutboxRecord& r : Sdk().outbox().ReadAll())
            if (r.client == client && (!kind || r.kind == *kind)) out.push_back(r);
        return out;
    }
    std::vector<std::string> Names(const std::vector<OutboxRecord>& records) {
        std::vector<std::string> names;
        for (const OutboxRecord& r : records) names.push_back(r.name);
        return names;
    }

    test::FrameHarness h;
};

std::vector<std::string> AllKeys() {
    return {GameKeys::GA_Playstore_GameKey(), GameKeys::GA_Playstore_SecretKey(),
            GameKeys::Max_Playstore_InterstitialAdKey(), GameKeys::iAdID_Android_Test()};
}

void ExpectNoKeyIn(const LogCapture& log) {
    // Checks each entry at every log level. The search is for a substring, so a key embedded in a
    // longer message is caught as well.
    for (const LogEntry& e : log.Entries())
        for (const std::string& key : AllKeys()) EXPECT_EQ(e.message.find(key), std::string::npos) << e.message;
}

TEST_F(AnalyticsTest, InstanceMakesOnePersistentObjectPerManager) {
    GAManager* ga = GAManager::Instance();
    FirebaseAnalyticsManager* firebase = FirebaseAnalyticsManager::Instance();
    EXPECT_EQ(GAManager::Instance(), ga);
    EXPECT_EQ(FirebaseAnalyticsManager::Instance(), firebase);
    EXPECT_EQ(ga->gameObject().name, "GAManager");
    EXPECT_EQ(firebase->gameObject().name, "FirebaseAnalyticsManager");
    EXPECT_TRUE(h.world().IsPersistent(ga->gameObject()));
    EXPECT_TRUE(h.world().IsPersistent(firebase->gameObject()));
    // Stands for a scene change: objects that are not persistent go, and the manager must still be
    // the same object afterwards.
    h.world().DestroySceneObjectsNow();
    EXPECT_EQ(GAManager::Instance(), ga) << "kept across scene changes";
}

TEST_F(AnalyticsTest, InitGASetsTheKeysOfTheLastAndroidEntryStartsTheClientAndSendsGameStart) {
    // Two Android entries with another platform between them, so the choice among repeated entries
    // comes into play.
    GameAnalyticsSimulator& client = UseGameAnalytics({"Android", "iOS", "Android"});
    LogCapture log;
    GAManager::Instance()->InitGA();
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the entry the client uses holds well-formed keys";
    const auto init = Sent("GameAnalytics", "init");
    ASSERT_EQ(init.size(), 1u);
    // The init record says only whether each key was set, as a flag, which lets the test confirm
    // the keys without having their text in the outbox.
    EXPECT_NE(init[0].parameters.find(R"("gameKeySet":true)"), std::string::npos) << init[0].parameters;
    EXPECT_NE(init[0].parameters.find(R"("secretKeySet":true)"), std::string::npos);
    EXPECT_EQ(Names(Sent("GameAnalytics", "design")), std::vector<std::string>{"GameStart"});
    EXPECT_EQ(Current(), kStartUp) << "InitGA reads no remote value";
    ExpectNoKeyIn(log);
    // The outbox is searched for key text as well as the log, over the records of every client and
    // kind.
    for (const OutboxRecord& r : Sdk().outbox().ReadAll())
        for (const std::string& key : AllKeys()) EXPECT_EQ(r.parameters.find(key), std::string::npos);
}

TEST_F(AnalyticsTest, InitGAWithoutAnAndroidEntryLogsOneErrorAndStartsTheClientWithoutKeys) {
    GameAnalyticsSimulator& client = UseGameAnalytics({"iOS", "WebGL"});
    LogCapture log;
    GAManager::Instance()->InitGA();
    // A missing entry does not stop the start: the client is initialized and GameStart still goes
    // out, only without keys.
    EXPECT_TRUE(client.IsInitialized());
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << "ours, then the client's own report";
    EXPECT_EQ(errors[0],
              "QZ >> InitGA: the GameAnalytics settings have no \"Android\" platform entry; starting without keys");
    EXPECT_NE(errors[1].find("GameAnalytics: the settings have no entry for platform Android"), std::string::npos);
    EXPECT_EQ(Names(Sent("GameAnalytics", "design")), std::vector<std::string>{"GameStart"});
    ExpectNoKeyIn(log);
}

TEST_F(AnalyticsTest, OnceReadyAllSixKeysApplyInOnePassWithTheirLogLines) {
    GameAnalyticsSimulator& client = UseGameAnalytics();
    GAManager::Instance()->InitGA();
    // InitGA has run, but nothing has been pushed, so frames alone must leave the settings as they
    // were.
    h.Step(5);
    EXPECT_EQ(Current(), kStartUp);
    LogCapture log;
    // All six values differ from kStartUp, so a key that was not applied would show in the
    // comparison.
    client.PushRemoteConfigs({{"canShowAO", "0"},
                              {"canShowBanner", "0"},
                              {"adAfterLvl", "5"},
                              {"adTimeNewUser", "60"},
                              {"adTimeOldUser", "20"},
                              {"lanchAO", "1"}});
    h.Step();
    EXPECT_EQ(Current(), (AdSettings{false, false, 5, 60, 20, 1}));
    // Five lines for six keys, because lanchAO is applied without one. The two time settings share
    // the same label, so only their order tells the new user's 60 from the old user's 20.
    EXPECT_EQ(
        log.Lines(LogLevel::Info),
        (std::vector<std::string>{"QZ >> RemoteConfig canShowAO value : 0",
                                  "QZ >> RemoteConfig canShowBanner value : 0", "QZ >> RemoteConfig AdAfter Level : 5",
                                  "QZ >> RemoteConfig AdAfter Time : 60", "QZ >> RemoteConfig AdAfter Time : 20"}));
    // A push replaces the whole set of values. canShowAO "2" counts as on because it is not zero,
    // the absent canShowBanner goes back to on, and the absent times and lanchAO keep 60, 20 and
    // 1.
    client.PushRemoteConfigs({{"canShowAO", "2"}, {"adAfterLvl", "4"}});
    h.Step();
    EXPECT_EQ(Current(), (AdSettings{true, true, 4, 60, 20, 1}))
        << "a later change re-reads all six; absent keys fall back to their query defaults";
}

TEST_F(AnalyticsTest, ANotificationWhileNotReadyChangesNothingAndRetriesEvery25Seconds) {
    GameAnalyticsSimulator& client = UseGameAnalytics();
    GAManager* manager = GAManager::Instance();
    manager->OnGACongfigValueUpdated();  // as a change notification that comes too early
    EXPECT_EQ(Current(), kStartUp);
    EXPECT_TRUE(manager->IsInvoking(&GAManager::OnGACongfigValueUpdated));
    // Just past the first retry at 25 s. The client is still not ready, so the call must have
    // scheduled itself again.
    h.StepSeconds(25.1f);
    EXPECT_TRUE(manager->IsInvoking(&GAManager::OnGACongfigValueUpdated)) << "still not ready: again in 25 s";
    // The values arrive with nobody listening (InitGA never ran): only the retry can pick them up.
    client.PushRemoteConfigs({{"canShowBanner", "0"}, {"adAfterLvl", "7"}});
    // Brings the total to 49.1 s, short of the second retry at about 50 s, so the values that have
    // arrived are not applied yet. The next 1.1 s lead past it.
    h.StepSeconds(24);
    EXPECT_EQ(Current(), kStartUp);
    h.StepSeconds(1.1f);
    EXPECT_EQ(Current(), (AdSettings{true, false, 7, 45, 30, 0}));
    EXPECT_FALSE(manager->IsInvoking(&GAManager::OnGACongfigValueUpdated)) << "ready: the retries end";
}

TEST_F(AnalyticsTest, TheRetryCountsGameTimeSoItStandsStillWhileTheGameIsFrozen) {
    UseGameAnalytics();
    GAManager* manager = GAManager::Instance();
    // Called while the client is not ready, which schedules the same retry as a notification that
    // comes too early.
    manager->GetRemoteConfigValue();
    Time::SetTimeScale(0);
    // These 30 s would outlast the 25 s delay if it counted real time. At time scale 0 they add
    // nothing, so after the 24 s below the retry is still one second away.
    h.StepSeconds(30);
    Time::SetTimeScale(1);
    LogCapture log;
    h.StepSeconds(24);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(manager->IsInvoking(&GAManager::OnGACongfigValueUpdated));
}

struct ParseCase {
    // Shown by SCOPED_TRACE when a check fails, so it should say what is special about the case.
    const char* name;
    // What the server sends. A key left out of the map tests the fallback for an absent value.
    Values server;
    std::optional<int> canShowAO;  // expected in decimal as logged, when the key is read tolerantly
    int adAfterLvl;
    int adAfterTimeNewUser;
    int appOpenFirstLaunch;
    // Number of Error lines expected: one for each unreadable value among the first five keys,
    // none for lanchAO.
    int errors;
};

// The two ways of parsing differ on bad input. For the first five keys an unreadable value becomes
// 0 and logs an error, so adAfterLvl "3.5" gives 0 and not the earlier 3. An unreadable lanchAO
// leaves the setting alone and logs nothing. Spaces around a number and a single sign are
// accepted, so " 1 " reads as 1 and "+2" as 2, while "+-4" is refused.
TEST_F(AnalyticsTest, FiveKeysParseTolerantlyAndLanchAOStrictly) {
    // appOpenFirstLaunch starts at 2 here, so a value kept can be told from a 0 parsed.
    const std::vector<ParseCase> cases = {
        {"well formed with spaces and signs",
         {{"canShowAO", " 1 "}, {"adAfterLvl", "+2"}, {"adTimeNewUser", "-5"}, {"lanchAO", "3"}},
         1,
         2,
         -5,
         3,
         0},
        {"canShowAO not a number turns the app-open ad off", {{"canShowAO", "yes"}}, 0, 3, 45, 2, 1},
        {"a fraction is no whole number", {{"adAfterLvl", "3.5"}}, 1, 0, 45, 2, 1},
        {"past 32 bits is no whole number", {{"adAfterLvl", "99999999999"}}, 1, 0, 45, 2, 1},
        {"adTimeNewUser absent keeps the current value", {{"adAfterLvl", "6"}}, 1, 6, 45, 2, 0},
        {"lanchAO not a number: the first five apply, it keeps its value without a line",
         {{"adAfterLvl", "8"}, {"adTimeNewUser", "50"}, {"lanchAO", "soon"}},
         1,
         8,
         50,
         2,
         0},
        {"lanchAO empty", {{"lanchAO", ""}}, 1, 3, 45, 2, 0},
        {"lanchAO a fraction, beside another key's bad value",
         {{"adAfterLvl", "2.5"}, {"lanchAO", "1.5"}},
         1,
         0,
         45,
         2,
         1},
        {"lanchAO zero", {{"lanchAO", "0"}}, 1, 3, 45, 0, 0},
        {"a doubled sign", {{"adAfterLvl", "+-4"}}, 1, 0, 45, 2, 1},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserPrefs::ResetInMemoryDefaults();
        // Set after the reset, which could otherwise overwrite it.
        UserPrefs::appOpenFirstLaunch = 2;
        // Asks for a client again in each round, so a case starts from one that has not been sent
        // its values yet.
        GameAnalyticsSimulator& client = UseGameAnalytics();
        GAManager* manager = GAManager::Instance();
        client.PushRemoteConfigs(c.server);
        // Lets the pushed values arrive. InitGA is not called, so nobody listens for them and the
        // explicit read below is what applies them.
        h.Step();
        // Opened after the step, so the counts cover this one read.
        LogCapture log;
        manager->GetRemoteConfigValue();
        // Every case in the table gives canShowAO, and these two checks rely on that when they
        // dereference it. The setting is on for any value but zero.
        EXPECT_EQ(UserPrefs::canShowAppOpen, *c.canShowAO != 0);
        EXPECT_TRUE(log.Contains("QZ >> RemoteConfig canShowAO value : " + std::to_string(*c.canShowAO)));
        EXPECT_EQ(UserPrefs::interstitialAdAfterLvl, c.adAfterLvl);
        EXPECT_EQ(UserPrefs::adAfterTimeNewUser, c.adAfterTimeNewUser);
        // No case sends adTimeOldUser, so it has to stay at its start value throughout.
        EXPECT_EQ(UserPrefs::adAfterTimeOldUser, 30);
        EXPECT_EQ(UserPrefs::appOpenFirstLaunch, c.appOpenFirstLaunch);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        // The count holds for absent and unreadable keys too: each of the first five keys logs the
        // value it ended up with.
        EXPECT_EQ(log.Count(LogLevel::Info), 5) << "no value line for lanchAO";
    }
}

TEST_F(AnalyticsTest, TheFacadeSendsDesignErrorAndProgressionEventsUnchanged) {
    UseGameAnalytics();
    GAManager* manager = GAManager::Instance();
    manager->NewDesignEvent("Gameplay:Level:1:Start");
    manager->NewErrorEvent("oops");
    manager->LogProgressionEvent(GAProgressionStatus::Complete, "Levels", "Episode1", "Level1", 40);
    // Goes through the static GameAnalytics() access instead of the manager's own method; both
    // must end in the same outbox.
    GAManager::GameAnalytics().NewProgressionEvent(GAProgressionStatus::Start, "Levels", "Episode1", "Level2");
    const auto sent = Sent("GameAnalytics");
    // InitGA is not called here, so no init or GameStart record comes before the four events.
    ASSERT_EQ(sent.size(), 4u);
    // The parts of a progression event are joined with colons behind its status, and NewErrorEvent
    // puts "DebugError:" in front of its text.
    EXPECT_EQ(Names(sent),
              (std::vector<std::string>{"Gameplay:Level:1:Start", "DebugError:oops", "Complete:Levels:Episode1:Level1",
                                        "Start:Levels:Episode1:Level2"}));
    EXPECT_EQ(sent[0].kind, "design");
    EXPECT_EQ(sent[1].kind, "design") << "a design event, not an error event";
    EXPECT_EQ(sent[2].kind, "progression");
    EXPECT_NE(sent[2].parameters.find(R"("score":40)"), std::string::npos) << sent[2].parameters;
}

TEST_F(AnalyticsTest, FirebaseEventsBeforeStartUpAreDroppedWithOneLineEach) {
    FirebaseAnalyticsManager* firebase = FirebaseAnalyticsManager::Instance();
    LogCapture log;
    // At this point the scene has no PluginsManager at all, which must count as not ready just
    // like one whose flag is unset.
    firebase->LogEvent("rad_show", "radShow", 1);
    EXPECT_TRUE(Sent("Firebase").empty());
    EXPECT_EQ(log.Lines(LogLevel::Info),
              std::vector<std::string>{"Cannot log Firebase event, firebase not initialzed..."});

    h.Create("Startup")->AddComponent<PluginsManager>();  // present, Firebase not started yet
    firebase->LogEvent("SessionStart");
    firebase->LogEvent("e", std::vector<FirebaseParameter>{{"a", 1}});
    firebase->LogEvent("e", "p", int64_t{2});
    firebase->LogEvent("e", "p", 0.5);
    firebase->LogEvent("e", "p", std::string("x"));
    EXPECT_TRUE(Sent("Firebase").empty());
    // The capture has been open since before the first call, so 6 is that one event plus the five
    // sent after PluginsManager was added.
    EXPECT_EQ(log.Count(LogLevel::Info, FirebaseAnalyticsManager::kNotReadyLine), 6);
}

TEST_F(AnalyticsTest, OnceFirebaseIsUpEveryOverloadReachesTheClientAsGiven) {
    PluginsManager* startup = h.Create("Startup")->AddComponent<PluginsManager>();
    // The test sets the flag itself, so no Firebase start-up has to run.
    startup->isFirebaseInitialized = true;
    FirebaseAnalyticsManager* firebase = FirebaseAnalyticsManager::Instance();
    LogCapture log;
    firebase->LogEvent("SessionStart");
    firebase->LogEvent("paid_ad_impression",
                       std::vector<FirebaseParameter>{{"ad_platform", "max"}, {"value", 0.25}, {"count", int64_t{3}}});
    firebase->LogEvent("iad_show", "iadShow", 1);
    // Five billion is more than 32 bits can hold (4294967296 values), so a narrowing on the way to
    // the client would change the number.
    firebase->LogEvent("big", "n", int64_t{5000000000});
    firebase->LogEvent("half", "v", 0.5);
    firebase->LogEvent("session", "session", "start");
    EXPECT_TRUE(log.Entries().empty());
    const auto events = Sent("Firebase", "event");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(Names(events),
              (std::vector<std::string>{"SessionStart", "paid_ad_impression", "iad_show", "big", "half", "session"}));
    // An event without parameters is recorded with an empty object, not an empty string.
    EXPECT_EQ(events[0].parameters, "{}");
    EXPECT_EQ(events[1].parameters, R"({"ad_platform":"max","value":0.25,"count":3})") << "in the order given";
    EXPECT_EQ(events[2].parameters, R"({"iadShow":1})");
    EXPECT_EQ(events[3].parameters, R"({"n":5000000000})");
    EXPECT_EQ(events[4].parameters, R"({"v":0.5})");
    EXPECT_EQ(events[5].parameters, R"({"session":"start"})");
}

TEST_F(AnalyticsTest, TheOutboxHoldsWhatWasSentInOrder) {
    UseGameAnalytics();
    // Added before InitGA with its flag still unset, so the same Firebase event can be sent once
    // too early and once in time.
    PluginsManager* startup = h.Create("Startup")->AddComponent<PluginsManager>();
    GAManager::Instance()->InitGA();
    FirebaseAnalyticsManager::Instance()->LogEvent("iad_show", "iadShow", 1);  // dropped: not up yet
    startup->isFirebaseInitialized = true;
    GAManager::Instance()->NewDesignEvent("Gameplay:Level:1:Start");
    GAManager::GameAnalytics().NewProgressionEvent(GAProgressionStatus::Start, "Levels", "Episode1", "Level1");
    FirebaseAnalyticsManager::Instance()->LogEvent("iad_show", "iadShow", 1);
    GAManager::Instance()->NewDesignEvent("Gameplay:Level:1:Complete");
    std::vector<std::string> seen;
    // Both clients write to one outbox, so joining client, kind and name shows how their events
    // interleave. The early iad_show must leave no gap or record, and the later one must stand
    // between the two GameAnalytics events sent around it.
    for (const OutboxRecord& r : Sdk().outbox().ReadAll()) seen.push_back(r.client + " " + r.kind + " " + r.name);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"GameAnalytics init Android", "GameAnalytics design GameStart",
                                        "GameAnalytics design Gameplay:Level:1:Start",
                                        "GameAnalytics progression Start:Levels:Episode1:Level1",
                                        "Firebase event iad_show", "GameAnalytics design Gameplay:Level:1:Complete"}));
}

}  // namespace
