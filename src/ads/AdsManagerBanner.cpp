// The banner side of AdsManager and its answer to the application's pause and resume.
#include "ads/AdsManager.h"

#include "ads/AdsManagerAdmob.h"
#include "common/GameKeys.h"
#include "common/UserPrefs.h"
#include "platform/core/Log.h"
#include "services/GAManager.h"

using engine::Log;

namespace {

void Design(const std::string& id) { GAManager::Instance()->NewDesignEvent(id); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Set only when the SDK reports a tablet; other devices keep the width CreateBanner gives them.
constexpr float kTabletBannerWidth = 728;
constexpr float kAppOpenAfterPause = 0.2f;  // game s: runs once the game is back

}  // namespace

// Works through the refusals from lasting to passing. The two permission flags simply end the
// call, so someone has to ask again later. An unfinished start-up or a missing connection
// schedules this same method again after kBannerRetrySeconds, which amounts to polling until both
// conditions hold.
void AdsManager::RequestBannerAd() {
    CheckInit();
    if (!UserPrefs::canShowBanner) {
        Log::Info("QZ >> Banner is not allowed remote, returning now");
        return;
    }
    if (!_canShowBanner) {
        Log::Info("QZ >> Banner is not allowed, returning now");
        return;
    }
    if (!StartUpComplete()) {
        Log::Info("QZ >> RequestBannerAd , isInitialized is false, delaying call");
        Invoke(&AdsManager::RequestBannerAd, kBannerRetrySeconds);
        return;
    }
    if (!IsInternetConnectivity()) {
        Log::Info("QZ >> RequestBannerAd , IsInternetConnectivity is false, delaying call");
        Invoke(&AdsManager::RequestBannerAd, kBannerRetrySeconds);
        return;
    }
    // Several delayed retries can be pending at once. This check and the next let the first one
    // through and turn the rest away, so CreateBanner is not called again for a banner already
    // loaded or on its way.
    if (isBannerLoaded) {
        Log::Info("QZ >> Banner is already loaded, returning now");
        return;
    }
    if (isBannerAdRequested) {
        Log::Info("QZ >> RequestBannerAd, already requested, returning now!");
        return;
    }
    isBannerAdRequested = true;
    Design("MAX:Banner:Request");
    Log::Info("QZ >> RequestBannerAd");
    const std::string unit = Unit(static_cast<int>(QZAdsType::BannerAd));
    Max().CreateBanner(unit, engine::MaxBannerPosition::BottomCenter);
    if (Max().IsTablet()) Max().SetBannerWidth(unit, kTabletBannerWidth);
    Max().SetBannerBackgroundColor(unit, engine::Color{0, 0, 0, 1});
}

// Displaying takes two passes when nothing is loaded: this call ends in RequestBannerAd, and
// OnBannerAdLoadedEvent calls back here once the banner has arrived. While another ad is open no
// request is made.
void AdsManager::ShowBanner() {
    if (!UserPrefs::canShowBanner) {
        Log::Info("QZ >> Banner is not allowed remote, returning now");
        return;
    }
    if (isInitilized && isBannerLoaded) {
        Log::Info(std::string("QZ >> canShowBanner ") + TrueFalse(_canShowBanner));
        // Reached when HideBanner ran while a load was still under way: the load event marks the
        // banner loaded, but the flag is still false, so it is hidden again instead of appearing.
        if (!_canShowBanner) {
            HideBanner();
            return;
        }
        if (onBannerShow.HasListeners()) onBannerShow.Raise();
        Design("MAX:Banner:Shown");
        Log::Info("QZ >> OnBannerAdShown");
        Max().ShowBanner(Unit(static_cast<int>(QZAdsType::BannerAd)));
        return;
    }
    if (!isAdOpen) RequestBannerAd();
}

void AdsManager::HideBanner() {
    _canShowBanner = false;
    if (isInitilized) Max().HideBanner(Unit(static_cast<int>(QZAdsType::BannerAd)));
    // Dropping the loaded mark means that the next ShowBanner goes through RequestBannerAd and
    // waits for a new load event, instead of showing the banner straight away.
    isBannerLoaded = false;
    Log::Info("QZ >> HideBanner isBannerAdShown >> false");
}

void AdsManager::UnHideBanner() {
    // Must come before ShowBanner, which would otherwise hide a loaded banner or have its request
    // refused.
    _canShowBanner = true;
    ShowBanner();
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const engine::MaxAdInfo&) {
    isBannerAdRequested = false;
    isBannerLoaded = true;
    Design("MAX:Banner:Loaded");
    Log::Info("QZ >> OnBannerAdLoaded");
    ShowBanner();
}

void AdsManager::OnBannerAdFailedEvent(const std::string&, const engine::MaxErrorInfo&) {
    Log::Info("QZ >> OnBannerAdFailedToLoad");
    Design("MAX:Banner:FailedToLoad");
    isBannerAdRequested = false;
    isBannerLoaded = false;
}

void AdsManager::OnBannerAdClickedEvent(const std::string&, const engine::MaxAdInfo&) {
    Log::Info("QZ >> OnBannerAdClicked");
    _showAdDelay = kShowAdDelay;
    isBannerAdRequested = false;
}

// True stands for a pause and false for a resume. Repeated reports of the same state stop at the
// first check, so one pause schedules at most one app-open ad.
void AdsManager::OnAppStateChanged(bool _state) {
    if (_state == currentAppstate) {
        Log::Info(std::string("QZ >> Appstate, Same State, Returning ") + TrueFalse(_state));
        return;
    }
    currentAppstate = _state;
    Log::Info(std::string("QZ >> Appstate ") + TrueFalse(_state));
    // The new state is already stored here, so the duplicate check stays correct for pauses and
    // resumes that happen while an ad is open.
    if (isAdOpen) return;
    Log::Info(std::string("QZ >> OnAppStateChanged: ") + TrueFalse(_state));
    if (!UserPrefs::canShowAppOpen) {
        Log::Info("QZ >> OnAppStateChanged canShowAppOpenAd:false, returning now");
        return;
    }
    // Scheduled on the pause, not on the resume: the delay counts game time, which leaves it to
    // run out after the player has returned.
    if (_state) Invoke(&AdsManager::ShowAdmobAppOpen, kAppOpenAfterPause);
}

void AdsManager::ShowAdmobAppOpen() {
    if (!AdsManagerAdmob::Instance) {
        Log::Warning("QZ >> ShowAdmobAppOpen: no AdsManagerAdmob on the start-up object");
        return;
    }
    AdsManagerAdmob::Instance->ShowAppOpenAd();
}
