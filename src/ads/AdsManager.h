#pragma once
#include <functional>
#include <string>

#include "ads/RewardsType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

// The game's advertising service over the MAX mediation SDK. So far: SDK start-up requests and
// interstitial preloading with their guards; the shows, rewards, banner and app-open ads come
// with the ad issue. Lives on the persistent start-up object. Main thread only.
class AdsManager : public engine::Behaviour {
public:
    using CustomAdClosedCallback = std::function<void()>;

    static inline AdsManager* Instance = nullptr;

    // Shared with the menus' interstitial rules: when the last full-screen ad closed (game
    // seconds, 0 until one has) and the level rule's counter.
    static inline float iAd_showTime = 0;
    static inline int currentInterstitialNum = 1;
    // Told every earned reward; each listener acts on its own type only.
    static inline engine::Event<RewardsType> rewardUser;

    float _showAdDelay = 0;  // game seconds after another ad in which none is shown

    // Start-up: requested, then complete once the start-up sequence finishes it.
    bool isInitilized = false;
    bool isInitComplete = false;
    bool isInitCallSent = false;  // a start-up request to the SDK is outstanding
    bool isIAdRequested = false;  // an interstitial load is scheduled or outstanding
    bool isTestAd = false;        // scene setting: Google's sample units instead of the build's

    // Asks the SDK to start, at most once at a time; nothing without network.
    void Init();
    // Schedules an interstitial load `_delay` seconds of game time from now, unless start-up is
    // not complete (silently), one is ready, or one is already requested (one line each).
    void LoadInterstitialAd(float _delay = 0);
    // Shows an interstitial, or, when none can be shown, runs the callback at once. The shows
    // themselves come with the ad views; until then no ad is ever ready here.
    void ShowInterstitialAd(RewardsType rewards = RewardsType::None, CustomAdClosedCallback _adClosedCallback = nullptr,
                            const std::string& _iAdPlacement = "Default", bool isAgressiveAd = false);
    // Shows a rewarded ad; the reward arrives on rewardUser. No ad is ready yet: the callback,
    // if any, runs at once and nothing is paid.
    void ShowRewardedAd(RewardsType rewards, const std::string& placement, CustomAdClosedCallback callback = nullptr,
                        bool isFallbackCall = false);
    void SetShowAdDelay(float val) { _showAdDelay = val; }
    // Whether the platform reports any network reachability.
    bool IsInternetConnectivity() const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool StartUpComplete() const { return isInitilized && isInitComplete; }
    engine::Routine LoadInterstitialRoutine(float delay);
};
