/*
 * Checks the simulated GameAnalytics client: remote configuration, event records and the handling
 * of its keys. Each test writes a configuration file or points at the shipped one, makes the
 * client through SdkSystem, calls Initialize and steps frames until the values are due. Until
 * then, and for keys that are absent or unusable, lookups return the caller's default. Problems
 * are looked for in captured log lines and sent events in the outbox, and the key tests search
 * both for pieces of the keys.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/GameAnalyticsSimulator.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/MemoryOutbox.h"
#include "support/FrameHarness.h"
#include "support/TempDir.h"

using engine::GAAdAction;
using engine::GAAdType;
using engine::GameAnalyticsSimulator;
using engine::GameAnalyticsSimulatorOptions;
using engine::GAProgressionStatus;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Has the accepted form of 32 lowercase hexadecimal digits. The key tests change its case or leave
// it out to bring about errors.
constexpr const char* kGameKey = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
// Has the accepted length of 40 digits.
constexpr const char* kSecretKey = "f0b3f86e0b11f19e2d4e86a87d8a3e5c1615074b";

// Counts notifications and keeps the frame of the latest one, so a test can tell both a repeat and
// a wrong moment.
struct Watcher {
    int raised = 0;
    uint64_t frame = 0;
    void OnUpdated() {
        ++raised;
        frame = engine::Time::frameCount();
    }
};

class GameAnalyticsTest : public ::testing::Test {
protected:
    engine::test::FrameHarness h;
    TempDir dir;
    engine::SdkSystem& sdk = h.engine().GetSystem<engine::SdkSystem>();

    // Replaces any configuration path in the options with one in the temporary folder. The file is
    // written before the client is made, so it is in place whenever the client reads it.
    GameAnalyticsSimulator& Make(const std::string& fileText, GameAnalyticsSimulatorOptions options = {}) {
        options.remoteConfigFile = dir / "remote_config.json";
        TempDir::Write(options.remoteConfigFile, fileText);
        return sdk.UseGameAnalyticsSimulator(options);
    }

    // Returns copies of the records of one kind in outbox order, so other traffic does not disturb
    // the counts.
    std::vector<engine::OutboxRecord> Records(std::string_view kind) {
        std::vector<engine::OutboxRecord> found;
        for (auto& r : sdk.outbox().ReadAll())
            if (r.kind == kind) found.push_back(r);
        return found;
    }
};

}  // namespace

// At 60 frames a second the 1 s delay ends in frame 60, so 59 steps must leave the defaults in
// place. The number 5 in the file is handed out as the text "5".
TEST_F(GameAnalyticsTest, RemoteValuesArriveAfterTheDelayOnTheMainThreadFromAFrame) {
    auto& ga = Make(R"({"readyAfterSeconds": 1.0, "values": {"canShowAO": "0", "adAfterLvl": 5}})");
    Watcher watcher;
    ga.OnRemoteConfigsUpdated().Subscribe(&watcher, &Watcher::OnUpdated);
    ga.Initialize();
    EXPECT_FALSE(ga.IsRemoteConfigsReady());
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("canShowAO", "1"), "1");  // the default until ready

    h.Step(59);
    EXPECT_FALSE(ga.IsRemoteConfigsReady());
    EXPECT_EQ(watcher.raised, 0);
    h.Step(1);
    EXPECT_TRUE(ga.IsRemoteConfigsReady());
    EXPECT_EQ(watcher.raised, 1);
    EXPECT_EQ(watcher.frame, 60u);
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("canShowAO", "1"), "0");
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("adAfterLvl", "3"), "5");
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("adTimeNewUser", "45"), "45");  // absent: the default
    // A long further wait shows that the notification is raised once and not again in later
    // frames.
    h.StepSeconds(10);
    EXPECT_EQ(watcher.raised, 1);
    ASSERT_EQ(Records("remote_config").size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(Records("remote_config")[0].parameters),
              nlohmann::json({{"adAfterLvl", "5"}, {"canShowAO", "0"}}));
}

// Settings files follow the content files' rule: // comments are allowed.
TEST_F(GameAnalyticsTest, CommentsInTheConfigurationFileAreAllowed) {
    engine::LogCapture capture;
    auto& ga = Make("// what the server hands out\n{\"values\": {\"canShowAO\": \"0\"} // off for now\n}",
                    {.readyAfterSeconds = 0.0});
    ga.Initialize();
    h.Step();
    // Looks for this topic alone, because the client also logs an error about its keys, which this
    // test does not set.
    EXPECT_FALSE(capture.Contains("remote configuration"));
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("canShowAO", "1"), "0");
}

// Every value arrives and is recorded once, in key order, however many there are.
TEST_F(GameAnalyticsTest, ManyValuesArriveAndAreRecordedInKeyOrder) {
    nlohmann::json values = nlohmann::json::object();
    for (int n = 0; n < 20000; ++n) values["key" + std::to_string(n)] = std::to_string(n);
    auto& ga = Make(nlohmann::json({{"values", values}}).dump(), {.readyAfterSeconds = 0.0});
    ga.Initialize();
    h.Step();
    EXPECT_EQ(ga.GetRemoteConfigsValueAsString("key19999", ""), "19999");
    ASSERT_EQ(Records("remote_config").size(), 1u);
    // The ordered type keeps the keys as they stand in the record. The plain type would sort them
    // itself and prove nothing about the order.
    nlohmann::ordered_json logged = nlohmann::ordered_json::parse(Records("remote_config")[0].parameters);
    ASSERT_EQ(logged.size(), 20000u);
    EXPECT_EQ(logged.begin().key(), "key0");
    EXPECT_EQ((--logged.end()).key(), "key9999");
}

// The file and the options can each turn this mode on alone. The second file does not mention it,
// so there the option does all the work.
TEST_F(GameAnalyticsTest, NeverReadyModeKeepsEveryDefault) {
    for (auto [file, options] : {std::pair<const char*, GameAnalyticsSimulatorOptions>{
                                     R"({"neverReady": true, "values": {"canShowAO": "0"}})", {}},
                                 {R"({"values": {"canShowAO": "0"}})", {.neverReady = true}}}) {
        auto& ga = Make(file, options);
        Watcher watcher;
        ga.OnRemoteConfigsUpdated().Subscribe(&watcher, &Watcher::OnUpdated);
        ga.Initialize();
        h.StepSeconds(60);
        EXPECT_FALSE(ga.IsRemoteConfigsReady());
        EXPECT_EQ(watcher.raised, 0);
        EXPECT_EQ(ga.GetRemoteConfigsValueAsString("canShowAO", "1"), "1");
    }
}

// A delay of zero in the options counts as set and replaces the 30 s in the file. One frame is
// then enough, but it is still needed.
TEST_F(GameAnalyticsTest, DelayFromOptionsOverridesTheFile) {
    auto& ga = Make(R"({"readyAfterSeconds": 30, "values": {}})", {.readyAfterSeconds = 0.0});
    ga.Initialize();
    EXPECT_FALSE(ga.IsRemoteConfigsReady());  // never inside the call
    h.Step();
    EXPECT_TRUE(ga.IsRemoteConfigsReady());
}

// A file that cannot be parsed loses all its values, while one bad value costs that key alone:
// canShowAO still arrives as "0" and adAfterLvl falls back to "3". Both clients become ready all
// the same.
TEST_F(GameAnalyticsTest, BadConfigurationFileGivesOneErrorAndDefaults) {
    struct Case {
        const char* text;
        const char* problem;
        const char* canShowAO;  // after ready, default "1"
    };
    for (const Case& c : {Case{"{ not json", "not a JSON object", "1"},
                          Case{R"({"values": {"canShowAO": "0", "adAfterLvl": {"x": 1}}, "extra": 1})",
                               "values \"adAfterLvl\" are not text", "0"}}) {
        // Starts before the client is made, so errors from making it and from Initialize are both
        // caught.
        engine::LogCapture capture;
        auto& ga = Make(c.text, {.readyAfterSeconds = 0.0});
        ga.Initialize();
        std::vector<std::string> aboutFile;
        // Keeps the lines that name the file, since the missing keys cause an error of their own.
        for (const std::string& line : capture.Lines(LogLevel::Error))
            if (line.find((dir / "remote_config.json").string()) != std::string::npos) aboutFile.push_back(line);
        ASSERT_EQ(aboutFile.size(), 1u) << c.text;
        EXPECT_NE(aboutFile[0].find(c.problem), std::string::npos) << aboutFile[0];
        h.Step();
        EXPECT_TRUE(ga.IsRemoteConfigsReady());
        EXPECT_EQ(ga.GetRemoteConfigsValueAsString("canShowAO", "1"), c.canShowAO);
        EXPECT_EQ(ga.GetRemoteConfigsValueAsString("adAfterLvl", "3"), "3");
    }
}

TEST_F(GameAnalyticsTest, ShippedConfigurationHoldsTheSixAdvertisingKeys) {
    engine::LogCapture capture;
    auto& ga = sdk.UseGameAnalyticsSimulator(
        {.remoteConfigFile = fs::path(RAGRAIL_SOURCE_DIR) / "content/settings/remote_config.json"});
    ga.Initialize();
    // The delay in the shipped file must stay below these 2 s, or the readiness check fails.
    h.StepSeconds(2);
    ASSERT_TRUE(ga.IsRemoteConfigsReady());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);  // the keys are not set in this test, and that is said
    // The default is a word used as a marker, so getting it back means that the key is missing
    // from the shipped file.
    for (const char* key : {"canShowAO", "canShowBanner", "adAfterLvl", "adTimeNewUser", "adTimeOldUser", "lanchAO"})
        EXPECT_NE(ga.GetRemoteConfigsValueAsString(key, "absent"), "absent") << key;
}

// Events are recorded even though Initialize is not called. The parts of a progression are joined
// with colons to form the name, and its score goes into the parameters.
TEST_F(GameAnalyticsTest, EventsReachTheOutboxInTheOrderSent) {
    auto& ga = Make(R"({"values": {}})");
    ga.NewDesignEvent("Gameplay:Level:1:Start");
    ga.NewProgressionEvent(GAProgressionStatus::Start, "Levels", "Episode1", "Level1");
    ga.NewDesignEvent("Gameplay:Level:1:Complete", 2.5);
    ga.NewProgressionEvent(GAProgressionStatus::Complete, "Levels", "Episode1", "Level1", 10);
    ga.NewAdEvent(GAAdAction::Request, GAAdType::Interstitial, "max", "iAd_LoadCall");

    auto all = sdk.outbox().ReadAll();
    ASSERT_EQ(all.size(), 5u);
    std::vector<std::string> seen;
    for (const auto& r : all) {
        EXPECT_EQ(r.client, "GameAnalytics");
        seen.push_back(r.kind + " " + r.name);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"design Gameplay:Level:1:Start", "progression Start:Levels:Episode1:Level1",
                                        "design Gameplay:Level:1:Complete",
                                        "progression Complete:Levels:Episode1:Level1", "ad Request:Interstitial"}));
    EXPECT_EQ(nlohmann::json::parse(all[2].parameters), nlohmann::json({{"value", 2.5}}));
    EXPECT_EQ(nlohmann::json::parse(all[3].parameters), nlohmann::json({{"status", "Complete"},
                                                                        {"progression01", "Levels"},
                                                                        {"progression02", "Episode1"},
                                                                        {"progression03", "Level1"},
                                                                        {"score", 10}}));
    EXPECT_EQ(
        nlohmann::json::parse(all[4].parameters),
        nlohmann::json(
            {{"action", "Request"}, {"adType", "Interstitial"}, {"network", "max"}, {"placement", "iAd_LoadCall"}}));
}

namespace {

// One set of keys with the result expected from it. The platform list decides which entries exist,
// and the problem text is null when no error is expected.
struct KeyCase {
    const char* name;
    std::vector<std::string> platforms;
    std::string gameKey, secretKey;
    int errors;
    const char* problem;  // in the error line, when there is one
};

// GoogleTest finds this function by its name and prints the case with it, in place of a dump of
// the object's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class GameAnalyticsKeys : public GameAnalyticsTest, public ::testing::WithParamInterface<KeyCase> {};

// Looks for any eight neighbouring characters of the key, so a shortened key in a log line is
// found too. A 32-character key gives 25 such pieces. A shorter key than eight has none and counts
// as not leaked.
bool Leaks(const std::string& text, const std::string& key) {
    if (key.size() < 8) return false;
    for (size_t at = 0; at + 8 <= key.size(); ++at)
        if (text.find(key.substr(at, 8)) != std::string::npos) return true;
    return false;
}

}  // namespace

// Bad keys are reported but do not stop the client: it still counts as initialised and accepts
// events.
TEST_P(GameAnalyticsKeys, AreCheckedButNeverLoggedOrRecorded) {
    const KeyCase& c = GetParam();
    engine::LogCapture capture;
    auto& ga = Make(R"({"values": {}})", {.platforms = c.platforms});
    for (int i = 0; i < ga.PlatformCount(); ++i) {
        // Keys are set by index, and the index follows the platform list, so the entry is found by
        // name. Without an Android entry no key is set at all.
        if (ga.PlatformName(i) != "Android") continue;
        ga.SetGameKey(i, c.gameKey);
        ga.SetSecretKey(i, c.secretKey);
    }
    ga.Initialize();
    ga.NewDesignEvent("GameStart");
    // Runs past start-up so that later log lines and records are searched for the keys as well.
    h.StepSeconds(3);

    EXPECT_TRUE(ga.IsInitialized());
    EXPECT_EQ(capture.Count(LogLevel::Error), c.errors);
    if (c.problem) {
        EXPECT_TRUE(capture.Contains(c.problem));
    }
    std::string everything;
    for (const auto& entry : capture.Entries()) everything += entry.message + "\n";
    for (const auto& r : sdk.outbox().ReadAll()) everything += r.name + r.parameters + "\n";
    EXPECT_FALSE(Leaks(everything, c.gameKey)) << everything;
    EXPECT_FALSE(Leaks(everything, c.secretKey)) << everything;
}

// In WellFormed the iOS entry has no keys and still no error is expected, so the check concerns
// Android alone. Missing has two faults that share one error line. The case names become test
// names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, GameAnalyticsKeys,
    ::testing::Values(
        KeyCase{"WellFormed", {"iOS", "Android"}, kGameKey, kSecretKey, 0, nullptr},
        KeyCase{"UpperCaseGameKey",
                {"Android"},
                "A1B2C3D4E5F60718293A4B5C6D7E8F90",
                kSecretKey,
                1,
                "platform Android: the game key is not 32 lowercase hexadecimal digits;"},
        KeyCase{"ShortSecret", {"Android"}, kGameKey, "f0a3162e784e6c1a", 1, "the secret key is not 40"},
        KeyCase{"Missing", {"Android"}, "", "", 1, "the game key is missing, the secret key is missing"},
        KeyCase{"NoAndroidEntry", {"iOS"}, kGameKey, kSecretKey, 1, "the settings have no entry for platform Android"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAnalyticsTest, SecondInitializeAndBadPlatformIndexAreReported) {
    auto& ga = Make(R"({"values": {}})");
    engine::LogCapture capture;
    // No platform has this index, so the key is refused with an error at once, before Initialize.
    ga.SetGameKey(3, kGameKey);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("SetGameKey: no platform at index 3"));
    ga.Initialize();
    // Drops what the first Initialize logged, so the one warning counted below comes from the
    // second call. That call must not add another init record either.
    capture.Clear();
    ga.Initialize();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Records("init").size(), 1u);
}
