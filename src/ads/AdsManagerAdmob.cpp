/*
 * Takes a single app-open ad through SDK start-up, loading, showing and reloading, and passes its
 * revenue reports on to two back ends. Init leads through the SDK's callback to
 * HandleInitCompleteAction, which starts the first load; AppOpenLoadCallback stores the ad,
 * ShowAppOpenAd presents it, and its closing or failing to show starts the next load.
 * isAppOpenAdRequested and isAppOpenAdLoaded tie these steps together: a load is refused while
 * either is set. Revenue takes a separate path, from HandlePaidEvent into the journal and two
 * queues that Update drains.
 */
#include "ads/AdsManagerAdmob.h"

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/PaidEventPacing.h"
#include "common/GameKeys.h"
#include "common/Scenes.h"
#include "common/UserPrefs.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"
#include "services/GAManager.h"
#include "services/PluginsManager.h"

using engine::Log;

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFirebaseQueue = "Firebase";
constexpr const char* kSolarQueue = "Solar";

void Design(const std::string& id) { GAManager::Instance()->NewDesignEvent(id); }

// These matchers are case-sensitive and accept a whole label or a fragment of one, so a label can
// satisfy several of them and the order in which callers try them matters.
bool Banner(const std::string& t) { return t == "BANNER" || t.find("bann") != std::string::npos || t == "banner"; }
bool Rewarded(const std::string& t) { return t == "REWARDED" || t.find("rewarded") != std::string::npos || t == "rAd"; }
bool Inter(const std::string& t) { return t == "INTER" || t.find("interstitial") != std::string::npos || t == "iAd"; }
// "AppOpenAd", the label HandlePaidEvent uses, has no lowercase "open" in it and matches through
// the last comparison.
bool AppOpen(const std::string& t) { return t == "APPOPEN" || t.find("open") != std::string::npos || t == "AppOpenAd"; }
bool Native(const std::string& t) { return t.find("native") != std::string::npos || t == "nAd"; }
bool Mrec(const std::string& t) { return t.find("MREC") != std::string::npos || t == "mRec"; }

// The keys must stay in step with those RestoreWaitingPaidEvents reads. The replace handler
// substitutes invalid UTF-8 where dump would otherwise throw.
std::string JournalRecord(const AdsManagerAdmob::PaidEventArgs& args) {
    return Json{{"label", args.adType},
                {"micros", args.adValue.value},
                {"currency", args.adValue.currencyCode},
                {"precision", static_cast<int>(args.adValue.precision)}}
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Dating the last show an hour back keeps the 10-second spacing from refusing the first ad of a
// session.
AdsManagerAdmob::AdsManagerAdmob() : openAdLoadTime(utcNow()), lastOpenAdShowTime(utcNow() - std::chrono::hours(1)) {}

engine::AdMobClient& AdsManagerAdmob::Client() const { return world().engine().GetSystem<engine::SdkSystem>().adMob(); }

bool AdsManagerAdmob::IsInternetConnectivity() const {
    return engine::NetworkStatus::Of(world().engine()).IsReachable();
}

std::string AdsManagerAdmob::AppOpenUnit() const {
    return isTestAd ? GameKeys::appOpenAdID_Android_Test() : GameKeys::Admob_Playstore_AppOpenAdKey();
}

void AdsManagerAdmob::Awake() {
    // Leaving before the restore keeps a rejected second instance from queueing the same journal
    // entries again.
    if (!engine::KeepSingleInstance(Instance, *this)) return;
    RestoreWaitingPaidEvents();
}

void AdsManagerAdmob::OnDestroy() { engine::ForgetSingleInstance(Instance, *this); }

// The check on `self` sits inside the lambda because `work` runs later, when the manager may be
// gone. It also lets `work` capture a plain `this`, as HandlePaidEvent does.
void AdsManagerAdmob::OnMainThread(std::function<void()> work) {
    engine::Ref<AdsManagerAdmob> self(this);
    Client().ExecuteInUpdate([self, work = std::move(work)] {
        if (self) work();
    });
}

// ---- Start-up ----

void AdsManagerAdmob::Init() {
    Client().SetRaiseAdEventsOnUnityMainThread(true);
    // Tested before isInitCallSent is set, so an offline call leaves no mark and a later Init can
    // try again.
    if (!IsInternetConnectivity()) {
        Log::Info("QZ >> Admob AdsManagerAdmob:No Internet");
        return;
    }
    // Turns away repeated calls while the SDK's answer is outstanding; HandleInitCompleteAction
    // clears the mark.
    if (isInitCallSent) return;
    isInitCallSent = true;
    if (isInitilized || isInitComplete) return;
    Log::Info("QZ >> Admob Init Ads Manager");
    Client().SetiOSAppPauseOnBackground(true);
    Client().SetRaiseAdEventsOnUnityMainThread(true);
    Client().SetTestDeviceIds(GameKeys::AdmobTestDeviceIds());
    Design("AdMob:Init");
    engine::Ref<AdsManagerAdmob> self(this);
    Client().Initialize([self](const engine::AdMobInitializationStatus& status) {
        if (self) self->OnMainThread([self, status] { self->HandleInitCompleteAction(status); });
    });
}

// Sets isInitilized on any first answer, but isInitComplete needs at least one adapter that is not
// NotReady. With one adapter ready and another not, loading starts; with an empty status map or
// all of them NotReady, it does not.
void AdsManagerAdmob::HandleInitCompleteAction(const engine::AdMobInitializationStatus& initstatus) {
    if (isInitComplete) {
        Log::Info("QZ >> Admob AdsManagerAdmob already initialized, returning now...");
        return;
    }
    Log::Info("QZ >> Admob HandleInitCompleteAction Ads Manager");
    if (!isInitilized) Design("AdMob:InitializedBeforeConsent");
    isInitilized = true;
    for (const auto& [name, status] : initstatus) {
        if (status.initializationState == engine::AdapterStatus::State::NotReady) {
            Log::Info("QZ >> Admob Adapter: " + name + " : not ready, Description: " + status.description +
                      ", Latency: " + std::to_string(status.latency));
            Design("AdMob:Adapters:" + name + ":NotReady");
        } else {
            Log::Info("QZ >> Admob Adapter: " + name + " is initialized.");
            isInitComplete = true;
            Design("AdMob:Adapters:" + name + ":Ready");
        }
    }
    if (isInitComplete) {
        Design("AdMob:Initialized");
        LoadAdsForFirstTime(false);
        openAdLoadTime = utcNow();
    }
    isInitCallSent = false;
}

void AdsManagerAdmob::LoadAdsForFirstTime(bool) {
    if (isInitComplete && isInitilized) StartRoutine(LoadAdsFirstTime());
}

engine::Routine AdsManagerAdmob::LoadAdsFirstTime() {
    co_await engine::Seconds{1};
    LoadAppOpenAd(0);
}

// ---- App-open ads ----

void AdsManagerAdmob::LoadAppOpenAd(float _delay) {
    Log::Info("QZ >> Admob LoadAppOpenAd");
    if (!UserPrefs::canShowAppOpen) {
        Log::Info("QZ >> Admob LoadAppOpenAd, canShowAppOpenAd=false, returning now");
        return;
    }
    if (!isAppOpenAdRequested && !isAppOpenAdLoaded) StartRoutine(LoadAppOpenAdRoutine(_delay));
}

engine::Routine AdsManagerAdmob::LoadAppOpenAdRoutine(float delay) {
    if (delay > 0) co_await engine::RealSeconds{delay};
    // Checked again because the wait leaves room for other calls. If two routines are both waiting
    // 4 s, the first to wake sets isAppOpenAdRequested and the second stops here.
    if (isAppOpenAdRequested || isAppOpenAdLoaded) {
        Log::Info("QZ >> Admob ShowAppOpenAd, AppOpenAd already loaded or requested, returning now");
        co_return;
    }
    // The previous ad is kept after it closes or expires and is released here, just before its
    // replacement is requested.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    // Must be set before the request goes out, so that calls made meanwhile are refused.
    // AppOpenLoadCallback clears it on success and on failure.
    isAppOpenAdRequested = true;
    Log::Info("QZ >> Admob LoadAppOpenAdRoutine");
    Design("AdMob:AppOpenAd:Request");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Request, engine::GAAdType::AppOpen, "admob",
                                          "appOpenAd_LoadCall");
    engine::Ref<AdsManagerAdmob> self(this);
    Client().LoadAppOpenAd(
        AppOpenUnit(), [self](std::shared_ptr<engine::AppOpenAdObject> ad, std::optional<engine::AdMobAdError> error) {
            if (self) self->OnMainThread([self, ad, error] { self->AppOpenLoadCallback(ad, error); });
        });
}

void AdsManagerAdmob::AppOpenLoadCallback(std::shared_ptr<engine::AppOpenAdObject> _appOpenAd,
                                          std::optional<engine::AdMobAdError> error) {
    // A failed load schedules no retry of its own. Clearing both flags lets the next ShowAppOpenAd
    // find nothing loaded and ask for another ad.
    if (error || !_appOpenAd) {
        Log::Info("QZ >> Admob OnAdFailedToLoadEvent:AppOpenAd");
        Design("AdMob:AppOpenAd:NoInventory");
        isAppOpenAdRequested = false;
        isAppOpenAdLoaded = false;
        return;
    }
    isAppOpenAdRequested = false;
    isAppOpenAdLoaded = true;
    // The expiry age in ShowAppOpenAd is counted from this moment.
    openAdLoadTime = utcNow();
    appOpenAd = std::move(_appOpenAd);
    Design("AdMob:AppOpenAd:Loaded");
    Log::Info("QZ >> Admob OnAdLoadedEvent:AppOpenAd");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Loaded, engine::GAAdType::AppOpen, "admob",
                                          "AppOpenAd_Loaded");
    // The flag is set whether or not ShowAppOpenAd went through with it, so the splash gets one
    // attempt per run.
    if (UserPrefs::isFirstLaunch && UserPrefs::appOpenFirstLaunch > 0 && !isFirstAOShown &&
        engine::SceneManager::GetActiveScene().name == engine::EnumName(Scenes::Splash)) {
        Log::Info("QZ >> AppOpen FirstLaunch Show");
        ShowAppOpenAd();
        isFirstAOShown = true;
    }
}

// Goes through its refusals in order and presents the ad if none applies. Where the ad is missing
// or expired it also arranges a new load; the other refusals leave the ad as it is for a later
// call.
void AdsManagerAdmob::ShowAppOpenAd() {
    if (!UserPrefs::canShowAppOpen) return;
    if (AdsManager::Instance && AdsManager::Instance->_showAdDelay > 0) {
        Log::Info("QZ >> Admob An Ad is already Open");
        return;
    }
    Design("AdMob:AppOpenAd:Show");
    if (!isInitilized || !isInitComplete) {
        Log::Info("QZ >> Admob ShowAppOpenAd, AppOpenAd not loaded or Adsmanager not init, returning now");
        return;
    }
    if (!isAppOpenAdLoaded) {
        Log::Info("QZ >> Admob ShowAppOpenAd, AppOpenAd not loaded, returning now");
        LoadAppOpenAd(4);
        return;
    }
    const auto now = utcNow();
    // The age is a fractional number of hours: 3 h 54 min gives 3.9 and passes, exactly 4.0 is
    // refused. The flags have to be cleared here, or the load invoked 10 s later would be turned
    // away.
    if (std::chrono::duration<double, std::ratio<3600>>(now - openAdLoadTime).count() >= kExpiryHours) {
        Log::Info("QZ >> Admob ShowAppOpenAd, AppOpenAd expired, returning now");
        isAppOpenAdRequested = false;
        isAppOpenAdLoaded = false;
        Invoke(&AdsManagerAdmob::LoadAppOpenAdNow, 10);
        return;
    }
    if (!appOpenAd) return;
    // A show 9.9 s after the previous one is refused, one at 10 s passes. The ad remains loaded.
    if (std::chrono::duration<double>(now - lastOpenAdShowTime).count() < kShowSpacingSeconds) {
        Log::Info("QZ >> Admob ShowAppOpenAd, Cant show AppOpenAd, 10 seconds delay");
        return;
    }
    Log::Info("QZ >> Admob ShowAppOpenAd");
    // isAppOpenAdLoaded deliberately stays true while the ad is up, so a LoadAppOpenAd call in
    // that time cannot destroy it.
    isAppOpenAdRequested = false;
    // Spacing runs from the start of a show, not from its closing, and an attempt that then fails
    // counts too.
    lastOpenAdShowTime = now;
    Design("AdMob:AppOpenAd:Shown");
    // Opens the shared window that the check at the top of this method reads, so the two managers'
    // ads keep apart.
    if (AdsManager::Instance) AdsManager::Instance->_showAdDelay = AdsManager::kShowAdDelay;
    engine::Ref<AdsManagerAdmob> self(this);
    // The handlers are attached before Show so that no event of this presentation can arrive
    // without one.
    appOpenAd->OnAdFullScreenContentClosed = [self] {
        if (self) self->OnMainThread([self] { self->HandleAdDidDismissFullScreenContent(); });
    };
    appOpenAd->OnAdFullScreenContentFailed = [self](const engine::AdMobAdError& e) {
        if (self) self->OnMainThread([self, e] { self->HandleAdFailedToPresentFullScreenContent(e); });
    };
    appOpenAd->OnAdFullScreenContentOpened = [self] {
        if (self) self->OnMainThread([self] { self->HandleAdDidPresentFullScreenContent(); });
    };
    // Called without a hop here because HandlePaidEvent makes its own.
    appOpenAd->OnAdPaid = [self](const engine::AdMobAdValue& v) {
        if (self) self->HandlePaidEvent(v);
    };
    appOpenAd->Show();
}

void AdsManagerAdmob::HandleAdDidPresentFullScreenContent() {
    Log::Info("QZ >> Admob HandleAdDidPresentFullScreenContent:appOpenAd");
    Design("AdMob:AppOpenAd:Opening");
    GAManager::GameAnalytics().NewAdEvent(engine::GAAdAction::Show, engine::GAAdType::AppOpen, "admob", "AppOpenAd");
    isAppOpenAdRequested = false;
}

// Both flags must be down before LoadAppOpenAd, which would otherwise refuse the replacement.
void AdsManagerAdmob::HandleAdDidDismissFullScreenContent() {
    Log::Info("QZ >> Admob HandleAdDidDismissFullScreenContent:appOpenAd");
    isAppOpenAdRequested = false;
    isAppOpenAdLoaded = false;
    Design("AdMob:AppOpenAd:Closed");
    LoadAppOpenAd(4);
}

void AdsManagerAdmob::HandleAdFailedToPresentFullScreenContent(const engine::AdMobAdError& args) {
    Log::Info("QZ >> Admob HandleAdFailedToPresentFullScreenContent:appOpenAd");
    Log::Info("QZ >> Admob HandleAdFailedToPresentFullScreenContent:appOpenAd, errorCode: " +
              std::to_string(args.code) + ", message: " + args.message);
    isAppOpenAdRequested = false;
    isAppOpenAdLoaded = false;
    Design("AdMob:AppOpenAd:FailedToShow");
    LoadAppOpenAd(4);
}

// ---- Revenue ----

void AdsManagerAdmob::HandlePaidEvent(const engine::AdMobAdValue& args) {
    // One payment becomes two reports with separate journal ids, since either back end may accept
    // its copy long before the other. Journalling comes before queueing, so a queued report can be
    // recovered after a restart.
    OnMainThread([this, args] {
        Log::Info("QZ >> AppOpenAd_OnPaidEvent");
        PaidEventArgs forFirebase("AppOpenAd", args);
        forFirebase.journalId = journal_.Waiting(kFirebaseQueue, JournalRecord(forFirebase));
        paidEventsFirebaseQueue.push_back(std::move(forFirebase));
        PaidEventArgs forSolar("AppOpenAd", args);
        forSolar.journalId = journal_.Waiting(kSolarQueue, JournalRecord(forSolar));
        paidEventsSolarQueue.push_back(std::move(forSolar));
    });
}

void AdsManagerAdmob::RestoreWaitingPaidEvents() {
    for (const PaidEventJournal::Entry& entry : journal_.Restore()) {
        // Parsing with exceptions off yields a discarded value for broken text, which is not an
        // object and is skipped. Missing keys fall back to 0 micros, "USD", precision 0 and an
        // empty label.
        Json record = Json::parse(entry.record, nullptr, false);
        if (!record.is_object()) continue;
        engine::AdMobAdValue value{record.value("micros", int64_t{0}), record.value("currency", "USD"),
                                   static_cast<engine::AdMobAdValue::Precision>(record.value("precision", 0))};
        PaidEventArgs args(record.value("label", ""), value);
        // Keeping the old id makes Sent close the original entry; the report is not journalled a
        // second time.
        args.journalId = entry.id;
        (entry.queue == kFirebaseQueue ? paidEventsFirebaseQueue : paidEventsSolarQueue).push_back(std::move(args));
    }
}

void AdsManagerAdmob::Update() { DrainPaidEvents(); }

// With a period of 2.2 s, three reports waiting for Firebase need three rounds, more than 4.4 s
// from first to last. A report leaves its queue before its send function runs, so that function
// must put it back if it cannot deliver.
void AdsManagerAdmob::DrainPaidEvents() {
    DrainPacedPaidEvents(
        paidEventDelay, kPaidEventPeriod, paidEventsFirebaseQueue, paidEventsSolarQueue,
        [this](PaidEventArgs args) { HandleAdPaidEvent(std::move(args)); },
        [this](PaidEventArgs args) { TrackSolarEngineAdImpression(std::move(args)); });
}

void AdsManagerAdmob::HandleAdPaidEvent(PaidEventArgs args) {
    OnMainThread([this, args]() mutable {
        if (!PluginsManager::Instance || !PluginsManager::Instance->isFirebaseInitialized) {
            Log::Info("QZ >> Admob HandleAdPaidEvent, Firebase not initialized, returning now");
            PluginsManager::InitFirebase();
            // Goes to the back of the queue with its journal id intact, so it is tried again in a
            // later round and its entry still counts as waiting.
            paidEventsFirebaseQueue.push_back(std::move(args));
            return;
        }
        if (args.adType.empty()) args.adType = "default";
        const std::string& label = args.adType;
        if (label == "rAd" || label == "iAd" || label == "riAd" || label == "immersiveAd")
            Log::Info("QZ >> Admob HandleAdPaidEvent _ " + label);
        else Log::Info("QZ >> Admob HandleAdPaidEvent _ banner");
        // Micros are millionths: 12,500 becomes 0.0125. The float is rounded, while "valuemicros"
        // carries the exact integer.
        const float valueOnes = static_cast<float>(args.adValue.value) / 1000000.0f;
        const std::vector<engine::FirebaseParameter> parameters = {
            {"valuemicros", args.adValue.value},
            {"value", static_cast<double>(valueOnes)},
            {"currency", args.adValue.currencyCode},
            {"precision", static_cast<int>(args.adValue.precision)},
            {"adunitid", label},
        };
        Log::Info("QZ >> Admob HandleAdPaidEvent _ sending firebase event");
        Log::Info("QZ >> Admob HandleAdPaidEvent1 _ valuemicros: " + std::to_string(args.adValue.value) +
                  " , valueOnes:" + std::to_string(valueOnes));
        world().engine().GetSystem<engine::SdkSystem>().firebase().LogEvent("paid_ad_impression", parameters);
        // Marked after the event is logged: if the program ends between the two, the report is
        // repeated at the next start instead of lost.
        journal_.Sent(args.journalId);
    });
}

// Runs directly inside Update's drain, without the executor hop HandleAdPaidEvent makes. Until
// SolarEngine is up, a report asks for its start and rejoins the queue.
void AdsManagerAdmob::TrackSolarEngineAdImpression(PaidEventArgs _args) {
    if (!PluginsManager::isSolarEngineInitialized) {
        PluginsManager::InitSolarSDK();
        paidEventsSolarQueue.push_back(std::move(_args));
        return;
    }
    Log::Info("QZ >> Admob >> TrackSolarEngineAdImpression");
    engine::SEAdImpressionAttributes impression;
    impression.ad_platform = GetAdmob_Platform(_args.adType).value_or("");
    impression.mediation_platform = "admob";
    impression.ad_appid = GameKeys::Admob_AppId();
    impression.ad_id = GetAdmobAd_Id(_args.adType).value_or("");
    impression.ad_type = GetAdmobAdFormat(_args.adType);
    // Revenue per thousand impressions: 12,500 micros is 0.0125 for one, hence 12.5.
    impression.ad_ecpm = static_cast<double>(static_cast<float>(_args.adValue.value) / 1000000.0f * 1000.0f);
    impression.currency_type = "USD";
    impression.is_rendered = true;
    world().engine().GetSystem<engine::SdkSystem>().solarEngine().TrackAdImpression(impression);
    Log::Info("QZ >> Admob TrackSolarEngineAdImpression Sent");
    journal_.Sent(_args.journalId);
}

std::optional<std::string> AdsManagerAdmob::GetAdmob_Platform(const std::string& t) const {
    // This game loads no AdMob ad object of these kinds, so there is no adapter to name.
    if (Banner(t) || Rewarded(t) || Inter(t)) return std::nullopt;
    if (AppOpen(t)) {
        // The adapter name comes from the ad held at sending time, not from the report. With none
        // held the caller sends an empty platform.
        if (!appOpenAd) return std::nullopt;
        std::string name = appOpenAd->MediationAdapterClassName();
        Log::Info("QZ >> AppOpen_AdmobPlatform: " + name);
        return name;
    }
    if (Mrec(t)) return std::string("admob");
    return std::nullopt;
}

std::optional<std::string> AdsManagerAdmob::GetAdmobAd_Id(const std::string& t) {
    if (Banner(t) || Rewarded(t) || Inter(t)) return std::string();
    if (AppOpen(t)) return GameKeys::Admob_Playstore_AppOpenAdKey();
    return std::nullopt;
}

// The first match wins, so a label containing both "rewarded" and "interstitial" gives 1, not 3.
// "AppOpenAd" gives 2, and an unmatched label -1.
int AdsManagerAdmob::GetAdmobAdFormat(const std::string& _adType) {
    Log::Info("QZ >> GetAdmobAdFormat : _madmobAdFormat: " + _adType);
    if (Banner(_adType)) return 8;
    if (Rewarded(_adType)) return 1;
    if (Inter(_adType)) return 3;
    if (AppOpen(_adType)) return 2;
    if (Native(_adType)) return 6;
    if (Mrec(_adType)) return 10;
    return -1;
}
