#pragma once
#include <deque>
#include <functional>
#include <string>

#include "ads/PaidEventJournal.h"
#include "ads/RewardsType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/sdk/MaxMediationClient.h"
#include "services/IAdService.h"

namespace engine {
class GameObject;
}

// The game's advertising service over the MAX mediation SDK: start-up, interstitials, rewarded
// ads with their wait-and-fallback, the banner, the application's pause and resume (where
// app-open ads are asked for) and revenue reporting. Callers never talk to the SDK: they ask to
// load or show, pass a one-shot closed callback, and hear rewards on rewardUser. Rewards, closed
// callbacks and the time-scale reset run from the per-frame step, never inside an SDK
// notification. While a full-screen ad is open the time scale is held at 0. Lives on the
// persistent start-up object. Main thread only.
class AdsManager : public engine::Behaviour, public IAdService {
public:
    enum class AdType : int32_t { iAd = 0, rAd = 1, rewardIAd = 2 };

    using CustomAdClosedCallback = std::function<void()>;
    using RewardUser = engine::Event<RewardsType>;
    using AdOpened = engine::Event<AdType, const std::string&>;
    using OnBannerAdShow = engine::Event<>;

    // One revenue report waiting to be sent: the kind's label and what MAX said of the impression.
    struct PaidEventArgs {
        PaidEventArgs(std::string _adType, engine::MaxAdInfo _adValue)
            : adType(std::move(_adType)), adValue(std::move(_adValue)) {}
        std::string adType;  // "banner", "iAd", "rAd"
        engine::MaxAdInfo adValue;
        int64_t journalId = 0;  // its entry in the outbox's journal of waiting reports
    };

    static constexpr float kShowAdDelay = 2;              // game s after a show or a banner click
    static constexpr float kPaidEventPeriod = 2;          // game s between revenue sends
    static constexpr float kBannerRetrySeconds = 15;      // game s
    static constexpr float kRewardedRequestTimeout = 30;  // real s without an answer: a load failure
    static constexpr float kNoInternetToastSeconds = 1;

    // Shared state.
    static inline AdsManager* Instance = nullptr;
    static inline float iAd_showTime = 0;          // game s when the last interstitial or rewarded ad closed
    static inline int currentInterstitialNum = 1;  // the HUD's level rule counts with it
    static inline CustomAdClosedCallback customAdClosedCallback;
    static inline RewardUser rewardUser;
    static inline AdOpened OnAdOpened;
    static inline OnBannerAdShow onBannerShow;
    static inline bool isAdOpen = false;
    static inline bool isAdClosed = false;
    static inline bool isTimeScaleChanged = false;
    static inline bool callbackCalled = false;

    // Per instance.
    RewardsType rewardType = RewardsType::None;
    float _showAdDelay = 0;
    bool isInitilized = false;
    bool isInitComplete = false;
    bool isInitCallSent = false;
    bool isIAdRequested = false;
    bool isRAdRequested = false;
    std::string currentiAdPlacement;
    std::string currentrAdPlacement;
    bool currentAppstate = false;                   // the SDK's last report: true while paused
    bool isTestAd = false;                          // Google's sample units instead of the build's
    engine::Ref<engine::GameObject> spinner;        // waiting overlay
    engine::Ref<engine::GameObject> tryAgainPanel;  // retry panel, shown only by the scene
    RewardsType tryAgain_rewardType = RewardsType::None;
    std::string tryAgain_placement;
    bool editrRadNotLoaded = false;
    bool _canShowBanner = true;
    bool isBannerAdRequested = false;
    bool isBannerLoaded = false;
    float paidEventDelay = kPaidEventPeriod;
    std::deque<PaidEventArgs> paidEventsFirebaseQueue;
    std::deque<PaidEventArgs> paidEventsSolarQueue;

    // Start-up.
    void Init() override;
    void InitializeAds() { Init(); }
    void CheckInit() {
        if (!StartUpComplete()) Init();
    }
    void HandleInitCompleteAction() override;
    void SetUserConsent(bool consent) override;
    void HideSpinner() override { SetSpinner(false); }

    // Interstitials.
    void LoadInterstitialAd(float _delay = 0);
    void ShowInterstitialAd(RewardsType rewards = RewardsType::None, CustomAdClosedCallback _adClosedCallback = nullptr,
                            const std::string& _iAdPlacement = "Default", bool isAgressiveAd = false);
    void ShowiAd(RewardsType rewards = RewardsType::None, CustomAdClosedCallback _adClosedCallback = nullptr,
                 const std::string& _iAdPlacement = "Default");
    void SetShowAdDelay(float val) { _showAdDelay = val; }
    bool CanShowAd() const { return !(_showAdDelay > 0); }
    void SetiAdTime();
    void RewardedCallback(bool status = true);
    bool IsInternetConnectivity() const;

    // Rewarded ads.
    void ShowRewardedAd(RewardsType rewards, const std::string& _rewardPlacement = "DefaultRewarded",
                        CustomAdClosedCallback _adClosedCallback = nullptr, bool isFallbackCall = false);
    void RequestAndLoadRewardedAd();
    bool IsRewardedAdReady() const;
    void OnRewardedFallback(RewardsType rewards, const std::string& _rewardPlacement = "Default_rAd");
    void OnClickRetryBtn_TryAgainPanel();
    void OnClickCloseBtn_TryAgainPanel();

    // Banner and application state.
    void RequestBannerAd();
    void ShowBanner();
    void HideBanner();
    void UnHideBanner();
    void OnAppStateChanged(bool _state);
    void ShowAdmobAppOpen();

    // Revenue.
    void HandleAdPaidEvent(PaidEventArgs args);
    void TrackSolarEngineAdImpression(PaidEventArgs args);
    static int GetMaxAdFormat(const std::string& _maxAdFormat, const std::string& _adType);

    // SDK notifications.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void HandleInterstitialFailedToLoad(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void OnAdOpeningEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void InterstitialAd_FailedToShow(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo,
                                     const engine::MaxAdInfo& adInfo);
    void OnAdClosedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void InterstitialAd_OnPaidEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void RewardedAd_OnAdFailedToLoad(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void OnRewardedAdFailedToShowEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo,
                                       const engine::MaxAdInfo& adInfo);
    void OnRewardedAdOpening(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void OnRewardedAdClosedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void OnRewardedUserEarnedRewardEvent(const std::string& adUnitId, const engine::MaxReward& reward,
                                         const engine::MaxAdInfo& adInfo);
    void RewardedAd_OnPaidEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const engine::MaxAdInfo& adInfo);

    // Statics of a run, back to their start values (a new run in the same process).
    static void ResetShared();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool StartUpComplete() const { return isInitilized && isInitComplete; }
    std::string Unit(int format) const;
    engine::MaxMediationClient& Max() const;
    void SetSpinner(bool shown);
    void ShowNoInternetToast();

    void RouteReward();
    void HoldTimeScale();
    void RunClosedCallback();
    void DrainPaidEvents();
    void Enqueue(const std::string& label, const engine::MaxAdInfo& adInfo);
    void RestoreWaitingPaidEvents();

    void LoadAdsForFirstTime();
    engine::Routine LoadAdsFirstTime();
    engine::Routine LoadInterstitialRoutine(float delay);
    engine::Routine LoadRewardedAfterSomeTime(float _delay);
    engine::Routine RewardedAd_wait(RewardsType rewards, std::string _rewardPlacement);
    engine::Routine RewardedRequestWatch(int request);

    PaidEventJournal journal_{"AdsManager"};
    int rewardedRequest_ = 0;  // counts requests so an answered one's watch stands down
    bool notificationsSubscribed_ = false;
};
