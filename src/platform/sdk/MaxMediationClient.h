#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/math/Color.h"

namespace engine {

// What MAX tells about one ad: who served it, for which unit, its format and what it earned.
struct MaxAdInfo {
    std::string networkName;
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", ...
    double revenue = 0;    // US dollars
};

struct MaxErrorInfo {
    int code = 0;
    std::string message;
};

struct MaxReward {
    std::string label;
    int amount = 0;
};

enum class MaxBannerPosition { TopCenter, BottomCenter };

// Where the consent flow placed the user (the SDK's own numbers).
enum class MaxConsentFlowUserGeography { Unknown = 0, Gdpr = 1, Other = 2 };

// What the SDK reports when it has started: the consent flow's outcome.
struct MaxSdkConfiguration {
    MaxConsentFlowUserGeography consentFlowUserGeography = MaxConsentFlowUserGeography::Unknown;
    bool isUserConsentSet = false;  // the user answered the consent dialog (now or before)
    bool hasUserConsent = false;    // and said yes
};

// The AppLovin MAX mediation SDK as the game sees it: start-up with the consent flags,
// interstitial, rewarded and banner units by ad unit id, revenue and application-state
// notifications. Main thread only; every notification is raised on the main thread at the start
// of a frame, never inside the call that caused it. Unit ids are build settings and are never
// logged.
class MaxMediationClient {
public:
    using AdEvent = Event<const std::string&, const MaxAdInfo&>;
    using ErrorEvent = Event<const std::string&, const MaxErrorInfo&>;
    using ShowErrorEvent = Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&>;
    using RewardEvent = Event<const std::string&, const MaxReward&, const MaxAdInfo&>;

    virtual ~MaxMediationClient() = default;

    // Starts the SDK (and, on a device, its consent flow). A second call is ignored.
    virtual void InitializeSdk() = 0;
    virtual bool IsSdkInitialized() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual bool IsTablet() const = 0;
    // The consent flow again for a user who has answered before (the settings' consent button);
    // `onCompleted` gets an error when it could not be shown.
    virtual void ShowCmpForExistingUser(std::function<void(std::optional<MaxErrorInfo>)> onCompleted) = 0;

    // Asks for an interstitial for the unit; it becomes ready later, or never (no fill).
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

    virtual void CreateBanner(std::string_view adUnitId, MaxBannerPosition position) = 0;
    virtual void SetBannerWidth(std::string_view adUnitId, float width) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;

    Event<const MaxSdkConfiguration*> OnSdkInitializedEvent;  // none without a configuration
    Event<bool> OnApplicationStateChangedEvent;               // true: sent to the background

    AdEvent OnInterstitialLoadedEvent;
    ErrorEvent OnInterstitialLoadFailedEvent;
    AdEvent OnInterstitialDisplayedEvent;
    ShowErrorEvent OnInterstitialAdFailedToDisplayEvent;
    AdEvent OnInterstitialHiddenEvent;
    AdEvent OnInterstitialAdRevenuePaidEvent;

    AdEvent OnRewardedAdLoadedEvent;
    ErrorEvent OnRewardedAdLoadFailedEvent;
    AdEvent OnRewardedAdDisplayedEvent;
    ShowErrorEvent OnRewardedAdFailedToDisplayEvent;
    AdEvent OnRewardedAdHiddenEvent;
    RewardEvent OnRewardedAdReceivedRewardEvent;
    AdEvent OnRewardedAdRevenuePaidEvent;

    AdEvent OnBannerAdLoadedEvent;
    ErrorEvent OnBannerAdLoadFailedEvent;
    AdEvent OnBannerAdClickedEvent;
    AdEvent OnBannerAdRevenuePaidEvent;

protected:
    MaxMediationClient() = default;
    MaxMediationClient(const MaxMediationClient&) = delete;
    MaxMediationClient& operator=(const MaxMediationClient&) = delete;
};

}  // namespace engine
