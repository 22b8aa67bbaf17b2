/*
 * Carries the ad service's start-up, its per-frame step and the whole life of an interstitial:
 * request, show, close, next request. Loading and showing both wait for isInitilized and
 * isInitComplete, which HandleInitCompleteAction sets before it subscribes the SDK handlers and
 * starts the first loads. A show stores the reward type and the closed callback. The close
 * notification raises callbackCalled and isAdClosed and lowers isAdOpen, and the next Update turns
 * those flags into the reward, the time scale's return and the callback. Much of this state is
 * static, so it outlives an instance until ResetShared clears it.
 */
#include "ads/AdsManager.h"

#include "ads/AdsManagerAdmob.h"
#include "common/GameKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/GAManager.h"

using engine::Log;

namespace {

void Design(const std::string& id) { GAManager::Instance()->NewDesignEvent(id); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

engine::MaxMediationClient& AdsManager::Max() const {
    return world().engine().GetSystem<engine::SdkSystem>().maxMediation();
}

std::string AdsManager::Unit(int format) const { return GameKeys::GetAdKey(static_cast<QZAdsType>(format), isTestAd); }

// Dropping the callback and the listeners matters as much as the flags: they may hold objects of
// the finished run. Instance is left alone, as OnDestroy sees to it.
void AdsManager::ResetShared() {
    iAd_showTime = 0;
    currentInterstitialNum = 1;
    customAdClosedCallback = nullptr;
    rewardUser.Clear();
    OnAdOpened.Clear();
    onBannerShow.Clear();
    isAdOpen = false;
    isAdClosed = false;
    isTimeScaleChanged = false;
    callbackCalled = false;
}

void AdsManager::Awake() {
    // A surplus instance leaves here, before the journal is read, so the waiting revenue reports
    // are not queued a second time.
    if (!engine::KeepSingleInstance(Instance, *this)) return;
    RestoreWaitingPaidEvents();
}

void AdsManager::Start() {
    currentAppstate = false;
    editrRadNotLoaded = false;
}

void AdsManager::OnDestroy() { engine::ForgetSingleInstance(Instance, *this); }

bool AdsManager::IsInternetConnectivity() const { return engine::NetworkStatus::Of(world().engine()).IsReachable(); }

// Does nothing when no overlay is set, so the show and close paths call it without a check.
void AdsManager::SetSpinner(bool shown) {
    if (engine::GameObject* overlay = spinner.get()) overlay->SetActive(shown);
}

// ---- Per-frame step ----

void AdsManager::Update() {
    // The order counts when an ad has just closed, since one notification raises both flags: the
    // reward is heard first, then the time scale goes back to 1, and only then does the closed
    // callback run, in a game that is moving again.
    RouteReward();
    HoldTimeScale();
    RunClosedCallback();
    // Counts in game seconds, so it hardly moves while an open ad holds the time scale at 0. It
    // stops once below zero: 0.01 less a frame of 0.016 leaves -0.006, which CanShowAd takes as
    // elapsed.
    if (_showAdDelay >= 0) _showAdDelay -= engine::Time::deltaTime();
    DrainPaidEvents();
}

// A closed interstitial raises callbackCalled whether or not it was shown for a reward, so the
// type decides: with None nothing is raised. The type is reset either way, so a reward that finds
// no listener is not kept for later.
void AdsManager::RouteReward() {
    if (!callbackCalled) return;
    Log::Info("QZ >> Reward User via update: rewardType:" + engine::EnumName(rewardType));
    callbackCalled = false;
    if (rewardUser.HasListeners() && rewardType != RewardsType::None) rewardUser.Raise(rewardType);
    rewardType = RewardsType::None;
    isRAdRequested = false;
}

void AdsManager::HoldTimeScale() {
    if (isAdOpen) {
        // Remembers that the 0 came from here, so the scale is put back once after the ad and
        // other code's time scale is left alone between ads. The value put back is 1, not the one
        // in force before the ad.
        isTimeScaleChanged = true;
        engine::Time::SetTimeScale(0);
    } else if (isTimeScaleChanged) {
        engine::Time::SetTimeScale(1);
        isTimeScaleChanged = false;
    }
}

void AdsManager::RunClosedCallback() {
    if (!isAdClosed) return;
    isAdClosed = false;
    if (customAdClosedCallback) {
        Log::Info("QZ >> customAdClosedCallback on ad closed");
        // The static is emptied before the call, so a callback that shows another ad can store a
        // new one without it being wiped afterwards. The explicit null is needed because a
        // moved-from std::function is not sure to be empty.
        CustomAdClosedCallback callback = std::move(customAdClosedCallback);
        customAdClosedCallback = nullptr;
        callback();
    }
    SetSpinner(false);
}

// ---- Start-up ----

void AdsManager::Init() {
    // Tested before isInitCallSent is set, so an attempt made offline does not block a later one.
    if (!IsInternetConnectivity()) {
        Log::Info("QZ >> AdsManager:No Internet");
        return;
    }
    if (isInitCallSent) return;
    isInitCallSent = true;
    // Stays set after a finished start-up until the start-up sequence clears it.
    if (isInitilized || isInitComplete) return;
    Log::Info("QZ >> Init Ads Manager");
    Max().InitializeSdk();
}

void AdsManager::HandleInitCompleteAction() {
    if (isInitComplete) {
        Log::Info("QZ >> AdsManager already initialized, returning now...");
        return;
    }
    Log::Info("QZ >> HandleInitCompleteAction Ads Manager");
    if (!isInitilized) Design("MAX:InitializedBeforeConsent");
    // Both flags must be up before LoadAdsForFirstTime, whose routine ends at once without them.
    isInitilized = true;
    isInitComplete = true;
    Design("MAX:Initialized");
    Max().OnApplicationStateChangedEvent.Subscribe(this, &AdsManager::OnAppStateChanged);
    LoadAdsForFirstTime();
    isInitCallSent = false;
}

void AdsManager::SetUserConsent(bool consent) {
    Log::Info(std::string("QZ >> SetUserConsent: ") + TrueFalse(consent));
    Max().SetHasUserConsent(consent);
    // The two settings are opposites: consent given means do-not-sell is false.
    Max().SetDoNotSell(!consent);
}

void AdsManager::LoadAdsForFirstTime() {
    // Subscribing twice would run each handler twice for one notification, for instance counting
    // an ad's load twice in the analytics.
    if (!notificationsSubscribed_) {
        notificationsSubscribed_ = true;
        engine::MaxMediationClient& max = Max();
        max.OnInterstitialLoadedEvent.Subscribe(this, &AdsManager::OnInterstitialLoadedEvent);
        max.OnInterstitialLoadFailedEvent.Subscribe(this, &AdsManager::HandleInterstitialFailedToLoad);
        max.OnInterstitialDisplayedEvent.Subscribe(this, &AdsManager::OnAdOpeningEvent);
        max.OnInterstitialAdFailedToDisplayEvent.Subscribe(this, &AdsManager::InterstitialAd_FailedToShow);
        max.OnInterstitialHiddenEvent.Subscribe(this, &AdsManager::OnAdClosedEvent);
        max.OnInterstitialAdRevenuePaidEvent.Subscribe(this, &AdsManager::InterstitialAd_OnPaidEvent);
        max.OnRewardedAdLoadedEvent.Subscribe(this, &AdsManager::OnRewardedAdLoadedEvent);
        max.OnRewardedAdLoadFailedEvent.Subscribe(this, &AdsManager::RewardedAd_OnAdFailedToLoad);
        max.OnRewardedAdFailedToDisplayEvent.Subscribe(this, &AdsManager::OnRewardedAdFailedToShowEvent);
        max.OnRewardedAdDisplayedEvent.Subscribe(this, &AdsManager::OnRewardedAdOpening);
        max.OnRewardedAdHiddenEvent.Subscribe(this, &AdsManager::OnRewardedAdClosedEvent);
        max.OnRewardedAdReceivedRewardEvent.Subscribe(this, &AdsManager::OnRewardedUserEarnedRewardEvent);
        max.OnRewardedAdRevenuePaidEvent.Subscribe(this, &AdsManager::RewardedAd_OnPaidEvent);
        max.OnBannerAdLoadedEvent.Subscribe(this, &AdsManager::OnBannerAdLoadedEvent);
        max.OnBannerAdLoadFailedEvent.Subscribe(this, &AdsManager::OnBannerAdFailedEvent);
        max.OnBannerAdClickedEvent.Subscribe(this, &AdsManager::OnBannerAdClickedEvent);
        max.OnBannerAdRevenuePaidEvent.Subscribe(this, &AdsManager::OnBannerAdRevenuePaidEvent);
    }
    StartRoutine(LoadAdsFirstTime());
}

// Spreads the first requests out: the rewarded ad after 0.5 s, the interstitial at about 2.5 s and
// the banner at about 3.5 s.
engine::Routine AdsManager::LoadAdsFirstTime() {
    if (!isInitComplete || !isInitilized) co_return;
    co_await engine::Seconds{0.5f};
    RequestAndLoadRewardedAd();
    co_await engine::Seconds{2};
    LoadInterstitialAd(0);
    co_await engine::Seconds{1};
    RequestBannerAd();
}

// ---- Interstitials ----

void AdsManager::LoadInterstitialAd(float _delay) {
    // Before start-up is complete this call can only prompt Init; the ad itself is then requested
    // by the first-load routine.
    if (!StartUpComplete()) Init();
    if (!isInitilized || !isInitComplete) return;
    if (Max().IsInterstitialReady(Unit(static_cast<int>(QZAdsType::InterstitialAd)))) {
        Log::Info("QZ >> LoadInterstitialAd , iAd already loaded, ignoring call");
        return;
    }
    if (isIAdRequested) {
        Log::Info("QZ >> LoadInterstitialAd , iAd already requested, ignoring call");
        return;
    }
    // Set before the delay, not at the SDK call, so it covers the wait too. If a failed load is
    // waiting out its 10 s and a show asks for a load in 3 s, the second request is ignored and
    // the 10 s stand.
    isIAdRequested = true;
    StartRoutine(LoadInterstitialRoutine(_delay));
}

engine::Routine AdsManager::LoadInterstitialRoutine(float delay) {
    if (delay > 0) co_await engine::Seconds{delay};
    else co_await engine::NextFrame{};  // a wait of nothing still lets a frame pass
    Log::Info("QZ >> LoadInterstitialAd");
    Design("MAX:iAd:Request");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Request, engine::GAAdType::Interstitial, "max",
                                          "iAd_LoadCall");
    Max().LoadInterstitial(Unit(static_cast<int>(QZAdsType::InterstitialAd)));
}

void AdsManager::ShowInterstitialAd(RewardsType rewards, CustomAdClosedCallback _adClosedCallback,
                                    const std::string& _iAdPlacement, bool) {
    ShowiAd(rewards, std::move(_adClosedCallback), _iAdPlacement);
}

// Each refusal runs the closed callback at once, so the caller's flow goes on as if an ad had
// closed. Only a show that reaches the SDK keeps the callback for later.
void AdsManager::ShowiAd(RewardsType rewards, CustomAdClosedCallback _adClosedCallback,
                         const std::string& _iAdPlacement) {
    Design("MAX:iAd:Placement:" + _iAdPlacement);
    if (!StartUpComplete()) {
        Init();
        // Init only asks for start-up. Unless both flags are up when it returns, this show is
        // given up rather than queued.
        if (!StartUpComplete()) {
            Log::Info("QZ >> ShowInterstitialAd:, wont show iAD, Init not done");
            if (_adClosedCallback) _adClosedCallback();
            SetSpinner(false);
            return;
        }
    }
    // The limit is 1, not 0: from kShowAdDelay's 2, a plain interstitial is refused at 1.5 and
    // allowed at 0.9, so about one game second is blocked. A show with a reward skips this test.
    if (rewards == RewardsType::None && _showAdDelay > 1) {
        Log::Info("QZ >> ShowInterstitialAd:, wont show iAD due to OpenAd time delay");
        Log::Info("QZ >> ShowInterstitialAd:, wont show iAD, canShowIad is false");
        if (_adClosedCallback) _adClosedCallback();
        SetSpinner(false);
        return;
    }
    if (rewards != RewardsType::None && isAdOpen) {
        // The reward would be paid when the ad already open closes.
        Log::Info("QZ >> ShowInterstitialAd:, wont show iAD with a reward, another ad is open");
        if (_adClosedCallback) _adClosedCallback();
        return;
    }
    if (currentAppstate) Log::Info("QZ >> Cant show iAd, App in background");
    Design("MAX:iAd:Show");
    Log::Info("QZ >> ShowInterstitialAd:Show");
    const std::string unit = Unit(static_cast<int>(QZAdsType::InterstitialAd));
    if (!Max().IsInterstitialReady(unit)) {
        Log::Info("QZ >> ShowInterstitialAd:, wont show iAD, not loaded");
        isAdOpen = false;
        Design("MAX:iAd:NotLoaded");
        LoadInterstitialAd(3);
        if (_adClosedCallback) _adClosedCallback();
        SetSpinner(false);
        return;
    }
    if (_adClosedCallback) {
        customAdClosedCallback = std::move(_adClosedCallback);
        // Clears a close that Update has not handled yet; otherwise the next step would run this
        // new callback before its own ad had closed.
        isAdClosed = false;
        SetSpinner(true);
    }
    rewardType = rewards;
    Log::Info("QZ >> ShowInterstitialAd:Shown");
    Design("MAX:iAd:Shown");
    FirebaseAnalyticsManager::Instance()->LogEvent("iad_show", "iadShow", int32_t{1});
    _showAdDelay = kShowAdDelay;
    // Raised before the SDK is called, so a failure to display, which lowers it again, has the
    // last word. Left up after a failure, it would hold the time scale at 0.
    isAdOpen = true;
    currentiAdPlacement = _iAdPlacement;
    Max().ShowInterstitial(unit);
    isIAdRequested = false;
}

void AdsManager::SetiAdTime() { iAd_showTime = engine::Time::time(); }

// Only raises the flag; RouteReward pays in the next Update, using the type stored by the show.
void AdsManager::RewardedCallback(bool status) {
    if (status) callbackCalled = true;
    else Log::Info("QZ >> RewardedCallback status false");
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const engine::MaxAdInfo& adInfo) {
    Log::Info("Interstitial ad loaded with response : " + adInfo.networkName);
    Design("MAX:iAd:Loaded");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Loaded, engine::GAAdType::Interstitial, "max",
                                          "iAd_Loaded");
    isIAdRequested = false;
    Log::Info("QZ >> OnAdLoadedEvent:iAD");
}

void AdsManager::HandleInterstitialFailedToLoad(const std::string&, const engine::MaxErrorInfo&) {
    Log::Info("QZ >> HandleInterstitialFailedToLoad");
    // Must be cleared before the retry below, or LoadInterstitialAd would take the failed request
    // as still running and ignore the call.
    isIAdRequested = false;
    Design("MAX:iAd:NoInventory");
    Log::Info("QZ >> OnAdFailedToLoadEvent:iAD");
    LoadInterstitialAd(10);
}

void AdsManager::OnAdOpeningEvent(const std::string&, const engine::MaxAdInfo&) {
    Design("MAX:iAd:AdOpening");
    if (OnAdOpened.HasListeners()) OnAdOpened.Raise(AdType::iAd, currentiAdPlacement);
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Show, engine::GAAdType::Interstitial, "max",
                                          currentiAdPlacement);
    world().engine().GetSystem<engine::SdkSystem>().firebase().LogEvent("iad_shown",
                                                                        engine::FirebaseParameter("iadShown", 1));
    Log::Info("QZ >> OnAdOpeningEvent:iAD");
    isAdOpen = true;
    // Cleared last, since the listeners and the analytics event above still read it.
    currentiAdPlacement.clear();
}

void AdsManager::InterstitialAd_FailedToShow(const std::string&, const engine::MaxErrorInfo&,
                                             const engine::MaxAdInfo&) {
    Log::Info("QZ >> OnInterstitialFailedToShowEvent");
    Design("MAX:iAd:FailedToShow");
    // Lets the next Update restore the time scale. callbackCalled is not raised on this path, so
    // an ad that failed to display pays no reward by itself.
    isAdOpen = false;
    isIAdRequested = false;
    if (customAdClosedCallback) {
        CustomAdClosedCallback callback = std::move(customAdClosedCallback);
        customAdClosedCallback = nullptr;
        callback();
    }
    SetSpinner(false);
    LoadInterstitialAd(10);
}

void AdsManager::OnAdClosedEvent(const std::string&, const engine::MaxAdInfo&) {
    Log::Info("QZ >> OnAdClosedEvent:iAD");
    isAdOpen = false;
    RewardedCallback(true);
    // Picked up by RunClosedCallback in the next Update, which also hides the overlay.
    isAdClosed = true;
    LoadInterstitialAd(2);
    SetiAdTime();
}
