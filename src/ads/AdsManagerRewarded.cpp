// The rewarded side of AdsManager: the show with its wait-and-fallback, the reloads, the retry
// panel's buttons and the rewarded notifications.
#include "ads/AdsManager.h"

#include "common/GameKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Toast.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/GAManager.h"

using engine::Log;

namespace {

void Design(const std::string& id) { GAManager::Instance()->NewDesignEvent(id); }

std::string RewardedUnit(bool isTestAd) { return GameKeys::GetAdKey(QZAdsType::RewardedVideoAd, isTestAd); }

}  // namespace

bool AdsManager::IsRewardedAdReady() const { return Max().IsRewardedAdReady(RewardedUnit(isTestAd)); }

void AdsManager::ShowNoInternetToast() { engine::Toast::Show("No Internet", kNoInternetToastSeconds); }

// Has three outcomes. A ready ad is shown at once, unless another ad is open. Without one, a call
// with RewardsType::None goes straight to an interstitial. With a real reward and a connection, a
// load is started and RewardedAd_wait decides a few seconds later between the rewarded ad and an
// interstitial.
void AdsManager::ShowRewardedAd(RewardsType rewards, const std::string& _rewardPlacement,
                                CustomAdClosedCallback _adClosedCallback, bool isFallbackCall) {
    // The fallback repeats a request whose placement was already counted, so it is not counted a
    // second time.
    if (!isFallbackCall) Design("MAX:rAd:Placement:" + _rewardPlacement);
    CheckInit();
    if (engine::GameObject* panel = tryAgainPanel.get()) panel->SetActive(false);
    SetSpinner(false);
    tryAgain_rewardType = RewardsType::None;
    tryAgain_placement.clear();
    // An empty callback leaves the stored one in place. The fallback passes nullptr for that
    // reason: the callback from the player's original request still applies.
    if (_adClosedCallback) customAdClosedCallback = _adClosedCallback;
    Log::Info("QZ >> ShowRewardedAd");
    Design("MAX:rAd:Show");
    if (IsRewardedAdReady()) {
        // The reward would ride on the ad already open and be paid when that one closes.
        if (isAdOpen) {
            Log::Info("QZ >> Cant show rAd, another ad is open");
            return;
        }
        if (currentAppstate) Log::Info("QZ >> Cant show rAd, App in background");
        SetSpinner(true);
        Design("MAX:rAd:Shown");
        FirebaseAnalyticsManager::Instance()->LogEvent("rad_show", "radShow", int32_t{1});
        Log::Info("QZ >> ShowRewardedAd : Showing");
        _showAdDelay = kShowAdDelay;
        isAdOpen = true;
        // The placement and reward are stored before the SDK is called because its callbacks do
        // not carry them: OnRewardedAdFailedToShowEvent reads both to offer an interstitial for
        // the same reward.
        currentrAdPlacement = _rewardPlacement;
        rewardType = rewards;
        Max().ShowRewardedAd(RewardedUnit(isTestAd));
        return;
    }
    Design("MAX:rAd:NotLoaded");
    if (rewards == RewardsType::None) {
        ShowiAd(RewardsType::None, std::move(_adClosedCallback), _rewardPlacement);
    } else {
        Log::Info("QZ >> rewarded Ad not Ready");
        if (IsInternetConnectivity()) {
            // Runs beside the wait: the load is requested after 1 s, which leaves it about 2 s to
            // arrive before the first readiness check and 5 s before the second.
            StartRoutine(LoadRewardedAfterSomeTime(0));
            StartRoutine(RewardedAd_wait(rewards, _rewardPlacement));
        } else {
            ShowNoInternetToast();
        }
    }
    // A second attempt, 6 s from now. If the earlier request is still open or has already
    // delivered an ad, RequestAndLoadRewardedAd ignores this one.
    StartRoutine(LoadRewardedAfterSomeTime(5));
}

// Takes the placement by value because the coroutine goes on after its caller has returned, when a
// reference might no longer be valid.
engine::Routine AdsManager::RewardedAd_wait(RewardsType rewards, std::string _rewardPlacement) {
    SetSpinner(true);
    co_await engine::RealSeconds{3};
    // An ad that is ready after 3 s ends the wait there; otherwise the player waits 6 s in all.
    // Real seconds keep this running even if game time is stopped.
    if (!IsRewardedAdReady()) co_await engine::RealSeconds{3};
    // Another ad came up meanwhile (the level's interstitial): fall back once it has closed and its
    // own closing has been dealt with, so the reward is not taken for that ad's.
    while (isAdOpen || isAdClosed || callbackCalled) co_await engine::NextFrame{};
    OnRewardedFallback(rewards, _rewardPlacement);
}

// The delay gets one extra second, and the interstitial load follows 5 s after the rewarded one:
// an argument of 0 gives loads at 1 s and 6 s, and 10 gives 11 s and 16 s.
engine::Routine AdsManager::LoadRewardedAfterSomeTime(float _delay) {
    co_await engine::RealSeconds{_delay + 1};
    RequestAndLoadRewardedAd();
    co_await engine::RealSeconds{5};
    LoadInterstitialAd(0);
}

// Makes the final choice after a wait or a press on the panel: the rewarded ad if it has become
// ready, otherwise an interstitial carrying the same reward.
void AdsManager::OnRewardedFallback(RewardsType rewards, const std::string& _rewardPlacement) {
    SetSpinner(false);
    if (engine::GameObject* panel = tryAgainPanel.get()) panel->SetActive(false);
    CheckInit();
    Log::Info("QZ >> ShowRewardedAd");
    Design("MAX:rAd:ShowFallback");
    if (!IsRewardedAdReady() || editrRadNotLoaded) ShowiAd(rewards, nullptr, _rewardPlacement);
    else ShowRewardedAd(rewards, _rewardPlacement, nullptr, true);
    tryAgain_rewardType = RewardsType::None;
    tryAgain_placement.clear();
}

// Lets one request through at a time. If start-up is incomplete it tries Init once and gives up
// when that does not finish at once; no new attempt is scheduled here, so the caller's next load
// has to do it.
void AdsManager::RequestAndLoadRewardedAd() {
    if (StartUpComplete()) {
        editrRadNotLoaded = false;
    } else {
        Init();
        editrRadNotLoaded = false;
        if (!StartUpComplete()) {
            Log::Info("QZ >> isAdsMangerInitDone : False");
            return;
        }
    }
    if (isRAdRequested) {
        Log::Info("QZ >> RequestAndLoadRewardedAd , rAd already requested, ignoring call");
        return;
    }
    if (IsRewardedAdReady()) {
        Log::Info("QZ >> RequestAndLoadRewardedAd , rAd already loaded, ignoring call");
        return;
    }
    Design("MAX:rAd:Request");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Request, engine::GAAdType::RewardedVideo, "max",
                                          "rAd_LoadCall");
    Log::Info("QZ >> RequestAndLoadRewardedAd");
    // Stays set until a loaded, failed, failed-to-show or closed event clears it. Since it blocks
    // every further request, the watch started on the next line covers the case where no event
    // comes.
    isRAdRequested = true;
    StartRoutine(RewardedRequestWatch(++rewardedRequest_));
    Max().LoadRewardedAd(RewardedUnit(isTestAd));
}

// A request the SDK never answers would otherwise block every later one for the rest of the run.
engine::Routine AdsManager::RewardedRequestWatch(int request) {
    co_await engine::RealSeconds{kRewardedRequestTimeout};
    // The number tells an old watch from the current one. If request 1 is answered after 5 s and
    // request 2 starts at 20 s, the first watch wakes at 30 s to find the flag set, but 1 is not
    // 2, so it leaves request 2 alone.
    if (!isRAdRequested || request != rewardedRequest_) co_return;
    Log::Warning("QZ >> RequestAndLoadRewardedAd , no answer in 30 s, counted as a load failure");
    // Goes through the ordinary failure handler, which clears the flag and schedules the next
    // attempt, so silence and a reported error recover in the same way.
    RewardedAd_OnAdFailedToLoad(RewardedUnit(isTestAd), engine::MaxErrorInfo{-1, "no answer within 30 s"});
}

void AdsManager::OnClickRetryBtn_TryAgainPanel() {
    if (engine::GameObject* panel = tryAgainPanel.get()) panel->SetActive(false);
    // With no reward stored, the press goes to the fallback, which can settle for an interstitial
    // at once; a stored reward starts the full show again, including its wait.
    if (tryAgain_rewardType == RewardsType::None) OnRewardedFallback(RewardsType::None, tryAgain_placement);
    else ShowRewardedAd(tryAgain_rewardType, tryAgain_placement, nullptr, false);
    tryAgain_rewardType = RewardsType::None;
    tryAgain_placement.clear();
}

void AdsManager::OnClickCloseBtn_TryAgainPanel() {
    if (engine::GameObject* panel = tryAgainPanel.get()) panel->SetActive(false);
    SetSpinner(false);
    OnRewardedFallback(tryAgain_rewardType, tryAgain_placement);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const engine::MaxAdInfo&) {
    Design("MAX:rAd:Loaded");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Loaded, engine::GAAdType::RewardedVideo, "max",
                                          "Rewarded_Loaded");
    Log::Info("QZ >> OnRewardedAdLoadedEvent");
    isRAdRequested = false;
}

void AdsManager::RewardedAd_OnAdFailedToLoad(const std::string&, const engine::MaxErrorInfo& errorInfo) {
    Log::Info("QZ >> RewardedAd_OnAdFailedToLoad error : " + errorInfo.message);
    Design("MAX:rAd:LoadFailed");
    isAdOpen = false;
    isRAdRequested = false;
    // Tries again 5 s later, the 4 plus the routine's own second. Each further failure comes back
    // here, so loading repeats at that steady pace until an ad arrives.
    StartRoutine(LoadRewardedAfterSomeTime(4));
}

void AdsManager::OnRewardedAdFailedToShowEvent(const std::string&, const engine::MaxErrorInfo& errorInfo,
                                               const engine::MaxAdInfo&) {
    Design("MAX:rAd:FailedToShow");
    isAdOpen = false;
    isRAdRequested = false;
    Log::Info("QZ >> OnRewardedAdFailedToShowEvent, error: " + errorInfo.message);
    SetSpinner(false);
    // The player asked for a reward and saw no ad, so an interstitial is tried with the reward and
    // placement stored at the show.
    ShowiAd(rewardType, nullptr, currentrAdPlacement);
}

void AdsManager::OnRewardedAdOpening(const std::string&, const engine::MaxAdInfo&) {
    Design("MAX:rAd:Opening");
    isAdOpen = true;
    Log::Info("QZ >> OnRewardedAdOpening");
}

void AdsManager::OnRewardedUserEarnedRewardEvent(const std::string&, const engine::MaxReward&,
                                                 const engine::MaxAdInfo&) {
    Design("MAX:rAd:UserRewarded");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::RewardReceived, engine::GAAdType::RewardedVideo, "max",
                                          "Rewarded_RewardEarned");
    Log::Info("QZ >> OnRewardedUserEarnedRewardEvent");
    // The reward is reported from this event and not from the close, so an ad closed without
    // earning it does not reach this call.
    RewardedCallback(true);
}

void AdsManager::OnRewardedAdClosedEvent(const std::string&, const engine::MaxAdInfo&) {
    Log::Info("QZ >> OnRewardedAdClosedEvent");
    Design("MAX:rAd:Closed");
    // Reads the placement, so it has to run before currentrAdPlacement is cleared below.
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Show, engine::GAAdType::RewardedVideo, "max",
                                          currentrAdPlacement);
    FirebaseAnalyticsManager::Instance()->LogEvent("rad_shown", "radShown", int32_t{1});
    isAdOpen = false;
    isRAdRequested = false;
    currentrAdPlacement.clear();
    StartRoutine(LoadRewardedAfterSomeTime(10));
    SetiAdTime();
    SetSpinner(false);
}
