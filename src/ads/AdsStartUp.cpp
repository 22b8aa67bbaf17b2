/*
 * Takes the app from launch through the consent answer to the gameplay scene. Start listens for
 * the mediation SDK's report and starts AdsManager; that report, the silence watch, or a missing
 * connection or manager all lead to SdkInitialized, which records the consent and passes it on.
 * The first such call also starts the services and a timed sequence that brings up AdMob,
 * AdsManager and SolarEngine before loading the scene. The consentRecorded_ flag is what keeps
 * that sequence from starting twice.
 */
#include "ads/AdsStartUp.h"

#include "ads/AdsManager.h"
#include "ads/AdsManagerAdmob.h"
#include "common/GameKeys.h"
#include "common/UserPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"
#include "services/PluginsManager.h"

namespace {

engine::MaxMediationClient& Max() { return engine::Engine::Current().GetSystem<engine::SdkSystem>().maxMediation(); }

}  // namespace

void AdsStartUp::Start() {
    engine::Log::Info("QZ >> Platform is " + engine::EnumName(GameKeys::PublishStoreType));
    // Subscribed before Init, so a report that comes quickly still finds its listener.
    Max().OnSdkInitializedEvent.Subscribe(this, &AdsStartUp::SdkInitialized);
    engine::Ref<AdsManager> service(GetComponent<AdsManager>());
    // The callback is static and can outlast this scene's objects, so it captures an engine::Ref
    // and tests it at the time of the call.
    PluginsManager::consentFlowFailed = [service] {
        if (service && service->spinner) service->spinner->SetActive(false);
    };
    AdsManager* ads = GetComponent<AdsManager>();
    if (ads && ads->IsInternetConnectivity()) {
        ads->Init();
        StartRoutine(NoReportWatch());
    } else {
        SdkInitialized(nullptr);
    }
}

// An SDK that never reports would keep the splash up for ever.
engine::Routine AdsStartUp::NoReportWatch() {
    co_await engine::RealSeconds{kNoReportSeconds};
    // A report has already come in, so there is nothing left to stand in for.
    if (consentRecorded_) co_return;
    engine::Log::Warning("QZ >> the mediation SDK did not report its start-up in 10 s; going on without it");
    SdkInitialized(nullptr);
}

void AdsStartUp::StartServices() {
    if (PluginsManager::startSplashBar) PluginsManager::startSplashBar();
    PluginsManager::InitFirebase();
    StartRoutine(Timeline());
}

void AdsStartUp::OnDestroy() {
    // Uses the lookups that may return null, because this can run while the engine is being torn
    // down.
    if (engine::Engine* engine = engine::Engine::TryCurrent())
        if (auto* sdk = engine->FindSystem<engine::SdkSystem>())
            sdk->maxMediation().OnSdkInitializedEvent.Unsubscribe(this, &AdsStartUp::SdkInitialized);
}

// The player's answer is what every SDK is told: a refusal in the consent region stays a refusal.
void AdsStartUp::SdkInitialized(const engine::MaxSdkConfiguration* configuration) {
    // Separates the first call from later ones. A real report that arrives after the watch has
    // given up still updates the consent everywhere, but does not start the services again.
    const bool first = !consentRecorded_;
    consentRecorded_ = true;
    PluginsManager* plugins = GetComponent<PluginsManager>();
    if (configuration && configuration->consentFlowUserGeography == engine::MaxConsentFlowUserGeography::Gdpr &&
        plugins) {
        plugins->isGDPRArea = true;
        plugins->solarGDPRCheck = !configuration->hasUserConsent;
    }
    // Only an answer that was given and is a refusal stores 2. A null configuration, from the
    // watch or an offline start, stores 3, as does an answer that was never set.
    if (configuration && configuration->isUserConsentSet)
        UserPrefs::SetGDPRConsent(configuration->hasUserConsent ? 3 : 2);
    else UserPrefs::SetGDPRConsent(3);
    engine::Log::Info("QZ >> ConsentCallback : " + std::to_string(UserPrefs::GDPRConsentValue));
    UserPrefs::SetValue("gdpr_consent", UserPrefs::GDPRConsentStatus ? 1 : 0);
    AdsManager* ads = GetComponent<AdsManager>();
    if (!ads) ads = world().FindObjectOfType<AdsManager>();
    if (ads) ads->SetUserConsent(UserPrefs::GDPRConsentStatus);
    else engine::Log::Error("QZ >> ConsentCallback: no AdsManager to tell the consent; going on without it");
    PluginsManager::ApplyFirebaseConsent();
    if (first) StartServices();
}

// The constants are points on one clock, so each wait is the difference between neighbours and
// they must stay in ascending order. The waits count game time, and the extra second in the search
// for AdsManager moves every later step.
engine::Routine AdsStartUp::Timeline() {
    co_await engine::Seconds{kAdMobAt};
    if (AdsManagerAdmob* admob = GetComponent<AdsManagerAdmob>()) admob->Init();
    co_await engine::Seconds{kAdServiceAt - kAdMobAt};
    engine::Log::Info("QZ >> Initializing Ads");
    AdsManager* ads = GetComponent<AdsManager>();
    if (!ads) {  // not beside this one: found by type a second later, and the rest moves with it
        co_await engine::Seconds{1};
        ads = world().FindObjectOfType<AdsManager>();
    }
    if (ads) ads->HandleInitCompleteAction();
    else engine::Log::Error("QZ >> Initializing Ads: no AdsManager in the scene");
    co_await engine::Seconds{kSolarEngineAt - kAdServiceAt};
    engine::Log::Info("QZ >> Initializing SolarEngine");
    PluginsManager::InitSolarSDK();
    co_await engine::Seconds{kSceneCheckAt - kSolarEngineAt};
    PluginsManager* plugins = GetComponent<PluginsManager>();
    if (!plugins || plugins->_isSceneLoaded) co_return;
    // Set before the last wait, so that other code testing the flag in the meantime sees the load
    // as already taken.
    plugins->_isSceneLoaded = true;
    co_await engine::Seconds{kSceneLoadAt - kSceneCheckAt};
    plugins->LoadGameplayScene();
}
