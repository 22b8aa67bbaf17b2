#pragma once
#include <string>
#include <vector>

#include "common/PublisherStoreType.h"
#include "common/QZAdsType.h"

// The build's identifiers: the ad unit of each format, the analytics and attribution keys, the web
// links. They are build settings, read once from content/settings/game_keys.json (again when the
// content root changes); a value missing or of the wrong form is reported by its name, never by
// its value, and reads as given (empty when missing), so the SDK that gets it reports it too.
// No key is ever written to the log.
class GameKeys {
public:
    GameKeys() = delete;

    static constexpr PublisherStoreType PublishStoreType = PublisherStoreType::Playstore;

    // The unit for a format: the sample unit when isTest, else the production unit. The three
    // interstitial formats share one unit; RewardedInterstitialAd gives "unexpected_platform",
    // None and unknown formats "unexpected_AdType".
    static std::string GetAdKey(QZAdsType adType, bool isTest);
    static std::string GetBannerAdKey(bool isTest);
    static std::string GetiAdKey(bool isTest);
    static std::string GetLoadingIAdKey(bool isTest);
    static std::string GetFallbackIAdKey(bool isTest);
    static std::string GetRewardedAdKey(bool isTest);
    static std::string GetAppOpenAdKey(bool isTest);
    static std::string GetRewardInterstialAdKey(bool isTest);  // always "unexpected_platform"

    static std::string GetGAGameKey();    // GA_Playstore_GameKey
    static std::string GetGASecretKey();  // GA_Playstore_SecretKey

    static std::string PrivacyPolicyLink();  // the publisher's privacy-policy address
    static std::string RateUsLink();         // ""
    static std::string CPLink();             // ""

    // The settings themselves, by their names in the file. Form given after each.
    static const std::string& Max_Playstore_BannerAdKey();        // 16 lowercase hex digits
    static const std::string& Max_Playstore_InterstitialAdKey();  // 16 lowercase hex digits
    static const std::string& Max_Playstore_RewardedAdKey();      // 16 lowercase hex digits
    static const std::string& Max_Playstore_AppOpenAdKey();       // 16 lowercase hex digits
    static const std::string& bannerID_Android_Test();            // AdMob unit id, 38 characters
    static const std::string& iAdID_Android_Test();               // AdMob unit id
    static const std::string& rAdID_Android_Test();               // AdMob unit id
    static const std::string& appOpenAdID_Android_Test();         // AdMob unit id
    static const std::string& Admob_Playstore_AppOpenAdKey();     // AdMob unit id
    static const std::string& GA_Playstore_GameKey();             // 32 lowercase hex digits
    static const std::string& GA_Playstore_SecretKey();           // 40 lowercase hex digits
    static const std::string& SOLARENGINE_APPKEY_ANDROID();       // 16 lowercase hex digits
    static const std::string& Admob_AppId();                      // publisher id, a tilde, 10 digits
    // AdMob's test devices: "SIMULATOR" and the four device ids (32 uppercase hex digits each).
    static std::vector<std::string> AdmobTestDeviceIds();

    // Reads the settings file again at the next lookup (tests, tools).
    static void Reload();
};
