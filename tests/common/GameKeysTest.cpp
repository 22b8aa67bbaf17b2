/*
 * Checks the ad units, analytics keys and links that GameKeys reads from settings/game_keys.json,
 * first with the shipped file and then with damaged or absent ones. The fixture reloads the keys
 * around every test, so a replaced file does not carry over into the next one. The failure steps
 * share one order: change the file, call Reload, start from an empty log, read a key, then look at
 * the errors. That order matters because the report comes with the first read after Reload, not
 * from Reload itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "common/GameKeys.h"
#include "platform/core/Log.h"
#include "support/TempContent.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class GameKeysTest : public ::testing::Test {
protected:
    void SetUp() override { GameKeys::Reload(); }
    // Locals of the test body, such as a TempContent, are already destroyed here, so this drops
    // whatever was cached from their file.
    void TearDown() override { GameKeys::Reload(); }
};

// regex_match must cover the whole string, so a pattern like [0-9a-f]{16} fixes the length too and
// needs no anchors.
bool Matches(const std::string& value, const char* pattern) { return std::regex_match(value, std::regex(pattern)); }

TEST_F(GameKeysTest, TheShippedSettingsHaveTheRightFormsAndAreClearlyPlaceholders) {
    LogCapture log;
    // The SOLARENGINE key sits among the Max units because it has the same 16-digit form.
    const std::vector<std::string> max = {
        GameKeys::Max_Playstore_BannerAdKey(), GameKeys::Max_Playstore_InterstitialAdKey(),
        GameKeys::Max_Playstore_RewardedAdKey(), GameKeys::Max_Playstore_AppOpenAdKey(),
        GameKeys::SOLARENGINE_APPKEY_ANDROID()};
    for (const std::string& key : max) {
        EXPECT_TRUE(Matches(key, "[0-9a-f]{16}")) << "16 lowercase hex digits";
        EXPECT_TRUE(key.starts_with("00000000")) << "a placeholder, not an account";
    }
    // 24 zeros and 8 free digits make a 32-digit game key; the secret key below has 32 + 8 = 40.
    EXPECT_TRUE(Matches(GameKeys::GA_Playstore_GameKey(), "0{24}[0-9a-f]{8}"));
    EXPECT_TRUE(Matches(GameKeys::GA_Playstore_SecretKey(), "0{32}[0-9a-f]{8}"));
    EXPECT_TRUE(Matches(GameKeys::Admob_Playstore_AppOpenAdKey(), "ca-app-pub-0{16}/[0-9]{10}"));
    // Google's published sample units, one per format.
    for (const std::string& unit : {GameKeys::bannerID_Android_Test(), GameKeys::iAdID_Android_Test(),
                                    GameKeys::rAdID_Android_Test(), GameKeys::appOpenAdID_Android_Test()}) {
        // 11 characters of "ca-app-pub-", 16 digits, a slash and 10 digits make 38.
        EXPECT_EQ(unit.size(), 38u);
        EXPECT_TRUE(Matches(unit, "ca-app-pub-3940256099942544/[0-9]{10}"));
    }
    EXPECT_TRUE(GameKeys::PrivacyPolicyLink().starts_with("https://example.com/"));
    EXPECT_EQ(GameKeys::RateUsLink(), "");
    EXPECT_EQ(GameKeys::CPLink(), "");
    EXPECT_EQ(engine::EnumName(GameKeys::PublishStoreType), "Playstore");
    EXPECT_TRUE(log.Entries().empty()) << "a sound file is read without a word";
}

struct AdKeyCase {
    QZAdsType type;
    bool isTest;
    std::string expected;
};

TEST_F(GameKeysTest, GetAdKeyPicksTheUnitOfEachFormatAndMode) {
    // The three interstitial types share one unit per mode. RewardedInterstitialAd is a known type
    // without a unit, so it gets a different marker text from None and from the out-of-range
    // numbers 8 and -1.
    const std::vector<AdKeyCase> cases = {
        {QZAdsType::BannerAd, true, GameKeys::bannerID_Android_Test()},
        {QZAdsType::BannerAd, false, GameKeys::Max_Playstore_BannerAdKey()},
        {QZAdsType::InterstitialAd, true, GameKeys::iAdID_Android_Test()},
        {QZAdsType::InterstitialAd, false, GameKeys::Max_Playstore_InterstitialAdKey()},
        {QZAdsType::LoadingInterstitialAd, true, GameKeys::iAdID_Android_Test()},
        {QZAdsType::LoadingInterstitialAd, false, GameKeys::Max_Playstore_InterstitialAdKey()},
        {QZAdsType::FallbackInterstitialAd, true, GameKeys::iAdID_Android_Test()},
        {QZAdsType::FallbackInterstitialAd, false, GameKeys::Max_Playstore_InterstitialAdKey()},
        {QZAdsType::RewardedVideoAd, true, GameKeys::rAdID_Android_Test()},
        {QZAdsType::RewardedVideoAd, false, GameKeys::Max_Playstore_RewardedAdKey()},
        {QZAdsType::AppOpenAd, true, GameKeys::appOpenAdID_Android_Test()},
        {QZAdsType::AppOpenAd, false, GameKeys::Max_Playstore_AppOpenAdKey()},
        {QZAdsType::RewardedInterstitialAd, true, "unexpected_platform"},
        {QZAdsType::RewardedInterstitialAd, false, "unexpected_platform"},
        {QZAdsType::None, true, "unexpected_AdType"},
        {QZAdsType::None, false, "unexpected_AdType"},
        {static_cast<QZAdsType>(8), false, "unexpected_AdType"},
        {static_cast<QZAdsType>(-1), true, "unexpected_AdType"},
    };
    for (const AdKeyCase& c : cases) {
        EXPECT_EQ(GameKeys::GetAdKey(c.type, c.isTest), c.expected)
            << engine::EnumName(c.type) << (c.isTest ? " test" : " production");
    }
    EXPECT_EQ(GameKeys::GetGAGameKey(), GameKeys::GA_Playstore_GameKey());
    EXPECT_EQ(GameKeys::GetGASecretKey(), GameKeys::GA_Playstore_SecretKey());
    // The table would also pass if every key read empty, since both sides come from GameKeys; two
    // units that must differ rule that out.
    EXPECT_NE(GameKeys::GetAdKey(QZAdsType::BannerAd, false), GameKeys::GetAdKey(QZAdsType::InterstitialAd, false));
}

// Whatever is wrong with the file, the line names the setting and never shows a value.
TEST_F(GameKeysTest, ABadSettingsFileIsReportedByNameWithoutAnyValue) {
    TempContent content;
    const std::string secret = "feedfacefeedfacefeedfacefeedfacefeedface";
    // Valid JSON with three kinds of fault: text of the wrong form, a number where text belongs,
    // and settings left out.
    content.Write("settings/game_keys.json", R"({"GA_Playstore_GameKey": "FEEDFACE", "GA_Playstore_SecretKey": ")" +
                                                 secret + R"(", "Max_Playstore_BannerAdKey": 12})");
    GameKeys::Reload();
    LogCapture log;
    EXPECT_EQ(GameKeys::GetGAGameKey(), "FEEDFACE") << "kept as given: the SDK reports it too";
    EXPECT_EQ(GameKeys::GetGASecretKey(), secret);
    EXPECT_EQ(GameKeys::Max_Playstore_BannerAdKey(), "");
    const auto errors = log.Lines(LogLevel::Error);
    // The faults are gathered into one log line, however many settings are wrong and however many
    // getters ran.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GA_Playstore_GameKey is not 32 lowercase hexadecimal digits"), std::string::npos);
    EXPECT_NE(errors[0].find("Max_Playstore_BannerAdKey is not text"), std::string::npos);
    EXPECT_NE(errors[0].find("rAdID_Android_Test is missing"), std::string::npos);
    // The search is case-sensitive, so the uppercase game key and the lowercase secret key each
    // need their own check.
    EXPECT_EQ(errors[0].find("FEEDFACE"), std::string::npos);
    EXPECT_EQ(errors[0].find("feedface"), std::string::npos);

    // The string is never closed, so parsing fails as a whole; a parser message that quoted the
    // text near the fault would reveal the fragment.
    content.Overwrite("settings/game_keys.json", R"({"GA_Playstore_GameKey": "0123abcd)");
    GameKeys::Reload();
    log.Clear();
    EXPECT_EQ(GameKeys::GetGAGameKey(), "");
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Error)[0].find("0123abcd"), std::string::npos) << log.Lines(LogLevel::Error)[0];

    content.Remove("settings/game_keys.json");
    GameKeys::Reload();
    log.Clear();
    EXPECT_EQ(GameKeys::GetAdKey(QZAdsType::InterstitialAd, false), "");
    // Comparing the whole list checks the wording and that nothing else was logged.
    EXPECT_EQ(
        log.Lines(LogLevel::Error),
        std::vector<std::string>{"GameKeys: settings/game_keys.json is missing; every ad unit and key reads empty"});
}

}  // namespace
