#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/PaidEventJournal.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/sdk/AdMobClient.h"
#include "services/IAppOpenAdService.h"

// The second ad manager, over Google Mobile Ads: one app-open ad kept loaded, shown when the
// player comes back from the background (AdsManager asks) and once on the very first launch while
// the splash is up; refused when older than 4 h, within 10 s of the last one, or inside
// AdsManager's short window after another ad. Its revenue goes to Firebase and SolarEngine like
// AdsManager's. Every SDK callback is handed to the SDK's main-thread executor first. Lives on
// the persistent start-up object.
class AdsManagerAdmob : public engine::Behaviour, public IAppOpenAdService {
public:
    enum class AdType : int32_t { iAd = 0, rAd = 1, rewardIAd = 2 };
    using Clock = std::chrono::system_clock;

    struct PaidEventArgs {
        PaidEventArgs(std::string _adType, engine::AdMobAdValue _adValue)
            : adType(std::move(_adType)), adValue(std::move(_adValue)) {}
        std::string adType;  // "AppOpenAd"
        engine::AdMobAdValue adValue;
        int64_t journalId = 0;
    };

    static constexpr float kPaidEventPeriod = 2.2f;  // game s
    static constexpr double kExpiryHours = 4;
    static constexpr double kShowSpacingSeconds = 10;

    static inline AdsManagerAdmob* Instance = nullptr;
    // UTC now; tests move it.
    static inline std::function<Clock::time_point()> utcNow = [] { return Clock::now(); };

    bool isInitilized = false;
    bool isInitComplete = false;
    bool isInitCallSent = false;
    bool isAppOpenAdRequested = false;
    bool isAppOpenAdLoaded = false;
    std::shared_ptr<engine::AppOpenAdObject> appOpenAd;
    Clock::time_point openAdLoadTime;
    Clock::time_point lastOpenAdShowTime;
    bool isFirstAOShown = false;
    bool isTestAd = false;
    float paidEventDelay = kPaidEventPeriod;
    std::deque<PaidEventArgs> paidEventsFirebaseQueue;
    std::deque<PaidEventArgs> paidEventsSolarQueue;

    void Init() override;
    void InitializeAdmob() { Init(); }
    void CheckInit() {
        if (!isInitilized || !isInitComplete) Init();
    }
    void HandleInitCompleteAction(const engine::AdMobInitializationStatus& initstatus);
    void LoadAdsForFirstTime(bool quickLoad = false);
    void LoadAppOpenAd(float _delay = 0);
    void LoadAppOpenAdNow() { LoadAppOpenAd(0); }
    void ShowAppOpenAd();
    void AppOpenLoadCallback(std::shared_ptr<engine::AppOpenAdObject> _appOpenAd,
                             std::optional<engine::AdMobAdError> error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const engine::AdMobAdError& args);
    void HandlePaidEvent(const engine::AdMobAdValue& args);

    void HandleAdPaidEvent(PaidEventArgs args);
    void TrackSolarEngineAdImpression(PaidEventArgs _args);
    std::optional<std::string> GetAdmob_Platform(const std::string& _adType) const;
    static std::optional<std::string> GetAdmobAd_Id(const std::string& _adType);
    static int GetAdmobAdFormat(const std::string& _adType);
    std::string AppOpenUnit() const;

    AdsManagerAdmob();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::AdMobClient& Client() const;
    bool IsInternetConnectivity() const;
    engine::Routine LoadAdsFirstTime();
    engine::Routine LoadAppOpenAdRoutine(float delay);
    void DrainPaidEvents();
    void RestoreWaitingPaidEvents();
    // Runs `work` from the SDK's executor, if this manager is still there then.
    void OnMainThread(std::function<void()> work);

    PaidEventJournal journal_{"AdsManagerAdmob"};
};
