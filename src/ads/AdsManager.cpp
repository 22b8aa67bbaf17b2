#include "ads/AdsManager.h"

#include "common/GameKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"
#include "services/GAManager.h"

namespace {

engine::MaxMediationClient& Max(engine::Engine& engine) { return engine.GetSystem<engine::SdkSystem>().maxMediation(); }

}  // namespace

void AdsManager::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AdsManager::IsInternetConnectivity() const { return engine::NetworkStatus::Of(world().engine()).IsReachable(); }

void AdsManager::Init() {
    if (!IsInternetConnectivity()) {
        engine::Log::Info("QZ >> AdsManager:No Internet");
        return;
    }
    if (isInitCallSent) return;
    isInitCallSent = true;
    // Stays set after a finished start-up until the start-up sequence clears it.
    if (isInitilized || isInitComplete) return;
    engine::Log::Info("QZ >> Init Ads Manager");
    Max(world().engine()).InitializeSdk();
}

void AdsManager::LoadInterstitialAd(float _delay) {
    if (!StartUpComplete()) Init();
    if (!isInitilized || !isInitComplete) return;
    if (Max(world().engine()).IsInterstitialReady(GameKeys::GetAdKey(QZAdsType::InterstitialAd, isTestAd))) {
        engine::Log::Info("QZ >> LoadInterstitialAd , iAd already loaded, ignoring call");
        return;
    }
    if (isIAdRequested) {
        engine::Log::Info("QZ >> LoadInterstitialAd , iAd already requested, ignoring call");
        return;
    }
    isIAdRequested = true;
    StartRoutine(LoadInterstitialRoutine(_delay));
}

engine::Routine AdsManager::LoadInterstitialRoutine(float delay) {
    if (delay > 0) co_await engine::Seconds{delay};
    else co_await engine::NextFrame{};  // a wait of nothing still lets a frame pass
    engine::Log::Info("QZ >> LoadInterstitialAd");
    GAManager* analytics = GAManager::Instance();
    analytics->NewDesignEvent("MAX:iAd:Request");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Request, engine::GAAdType::Interstitial, "max",
                                          "iAd_LoadCall");
    Max(world().engine()).LoadInterstitial(GameKeys::GetAdKey(QZAdsType::InterstitialAd, isTestAd));
}

void AdsManager::ShowInterstitialAd(RewardsType /*rewards*/, CustomAdClosedCallback _adClosedCallback,
                                    const std::string& _iAdPlacement, bool /*isAgressiveAd*/) {
    engine::Log::Info("QZ >> ShowInterstitialAd:, wont show iAD, not loaded (" + _iAdPlacement + ")");
    if (_adClosedCallback) _adClosedCallback();
}

void AdsManager::ShowRewardedAd(RewardsType /*rewards*/, const std::string& placement, CustomAdClosedCallback callback,
                                bool /*isFallbackCall*/) {
    engine::Log::Info("QZ >> ShowRewardedAd: no rewarded ad ready (" + placement + ")");
    if (callback) callback();
}
