#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// The game's advertising service over the MAX mediation SDK. So far: SDK start-up requests and
// interstitial preloading with their guards; the shows, rewards, banner and app-open ads come
// with the ad issue. Lives on the persistent start-up object. Main thread only.
class AdsManager : public engine::Behaviour {
public:
    static inline AdsManager* Instance = nullptr;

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
    // Whether the platform reports any network reachability.
    bool IsInternetConnectivity() const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool StartUpComplete() const { return isInitilized && isInitComplete; }
    engine::Routine LoadInterstitialRoutine(float delay);
};
