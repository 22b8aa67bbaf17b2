/*
 * Takes the game from the splash scene to the gameplay scene, settling the player's consent before
 * the other SDKs start. Start either initialises the ad service and waits for the mediation SDK's
 * report, or goes on without one; both ways meet in SdkInitialized, which stores the consent and
 * passes it to ConsentCallback. GameAnalytics and Firebase are then started at once, while a timed
 * routine brings up app-open ads, the ad service, SolarEngine and the scene load. SDK answers can
 * come late or repeatedly, so flags record what has been sent, finished or logged.
 */
#include "services/PluginsManager.h"

#include "common/GameKeys.h"
#include "common/Scenes.h"
#include "common/UserPrefs.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"
#include "services/GAManager.h"

namespace {

engine::MaxMediationClient& Max() { return engine::Engine::Current().GetSystem<engine::SdkSystem>().maxMediation(); }

}  // namespace

void PluginsManager::Awake() { engine::KeepSingleInstance(Instance, *this); }

void PluginsManager::OnEnable() { Max().OnSdkInitializedEvent.Subscribe(this, &PluginsManager::SdkInitialized); }

// Looks up the engine and the SDK system without requiring either, since both may already be gone
// at shutdown. OnEnable goes through Max(), which needs a running engine.
void PluginsManager::OnDisable() {
    if (engine::Engine* engine = engine::Engine::TryCurrent())
        if (auto* sdk = engine->FindSystem<engine::SdkSystem>())
            sdk->maxMediation().OnSdkInitializedEvent.Unsubscribe(this, &PluginsManager::SdkInitialized);
}

void PluginsManager::OnDestroy() { engine::ForgetSingleInstance(Instance, *this); }

void PluginsManager::Start() {
    engine::Log::Info("QZ >> Platform is " + engine::EnumName(GameKeys::PublishStoreType));
    IAdService* ads = FindAdService();
    if (ads && engine::NetworkStatus::Of(world().engine()).IsReachable()) {
        ads->Init();
        StartRoutine(NoReportWatch());
    } else {
        // With no ad service or no network no report is awaited, so the start-up continues at once
        // with a null configuration.
        SdkInitialized(nullptr);
    }
}

// An SDK that never reports would keep the splash up for ever.
engine::Routine PluginsManager::NoReportWatch() {
    co_await engine::RealSeconds{kNoReportSeconds};
    // Set by ConsentCallback, so a report that arrived in time ends the watch here. One that
    // arrives after the watch has gone on still runs SdkInitialized a second time.
    if (consentRecorded_) co_return;
    engine::Log::Warning("QZ >> the mediation SDK did not report its start-up in 10 s; going on without it");
    SdkInitialized(nullptr);
}

// Returns the cached adsManager when there is one; otherwise searches the world on each call
// without storing the result. Only InitializePluginsRoutine fills the cache. The missing-service
// error is logged once, however many searches fail.
IAdService* PluginsManager::FindAdService() {
    if (adsManager) return adsManager.get();
    IAdService* found = world().FindObjectOfType<IAdService>();
    if (!found && !noAdServiceLogged_)
        engine::Log::Error("QZ >> PluginsManager: no AdsManager in the scene; starting up without it");
    noAdServiceLogged_ = noAdServiceLogged_ || !found;
    return found;
}

// The player's answer is what every SDK is told: a refusal in the consent region stays a refusal.
void PluginsManager::SdkInitialized(const engine::MaxSdkConfiguration* obj) {
    if (obj && obj->consentFlowUserGeography == engine::MaxConsentFlowUserGeography::Gdpr) {
        isGDPRArea = true;
        solarGDPRCheck = !obj->hasUserConsent;
    }
    // Stores 3 for consent and 2 for a refusal. A null configuration, or one where no answer was
    // set, also gives 3. ApplyFirebaseConsent denies on 2 alone, so a report with isUserConsentSet
    // true and hasUserConsent false ends as Denied.
    if (obj && obj->isUserConsentSet) UserPrefs::SetGDPRConsent(obj->hasUserConsent ? 3 : 2);
    else UserPrefs::SetGDPRConsent(3);
    ConsentCallback(UserPrefs::GDPRConsentValue);
}

void PluginsManager::ConsentCallback(int consentStatus) {
    consentRecorded_ = true;
    engine::Log::Info("QZ >> ConsentCallback : " + std::to_string(consentStatus));
    UserPrefs::GDPRConsentValue = consentStatus;
    UserPrefs::SetValue("gdpr_consent", UserPrefs::GDPRConsentStatus ? 1 : 0);
    if (IAdService* ads = FindAdService()) ads->SetUserConsent(UserPrefs::GDPRConsentStatus);
    // Does nothing until Firebase is initialised; on the first pass the answer is applied later,
    // by InitFirebase's callback. On a repeated report it updates a Firebase that is already
    // running.
    ApplyFirebaseConsent();
    InitiliazePluginsAfterConsent();
}

// A second report of the SDK runs this again: every step is guarded by its own service's flags
// and the scene load by _isSceneLoaded.
void PluginsManager::InitiliazePluginsAfterConsent() {
    if (startSplashBar) startSplashBar();
    if (!gameAnalyticsStarted_) GAManager::Instance()->InitGA();  // its client takes one start a run
    gameAnalyticsStarted_ = true;
    InitFirebase();
    StartRoutine(InitializePluginsRoutine());
}

engine::Routine PluginsManager::InitializePluginsRoutine() {
    co_await engine::Seconds{kAdMobAt};
    if (!adsManagerAdmob) adsManagerAdmob = world().FindObjectOfType<IAppOpenAdService>();
    if (adsManagerAdmob) adsManagerAdmob->Init();
    else engine::Log::Error("QZ >> PluginsManager: no AdsManagerAdmob in the scene; no app-open ads this run");
    // The k...At constants are marks on one timeline counted from the routine's start, so each
    // wait is the difference between two neighbours. They must stay in ascending order.
    co_await engine::Seconds{kAdServiceAt - kAdMobAt};
    engine::Log::Info("QZ >> Initializing Ads");
    if (!adsManager) {  // the rest of the routine moves a second later with it
        co_await engine::Seconds{kAdServiceSearch};
        adsManager = FindAdService();
    }
    if (adsManager) adsManager->HandleInitCompleteAction();
    co_await engine::Seconds{kSolarEngineAt - kAdServiceAt};
    engine::Log::Info("QZ >> Initializing SolarEngine");
    InitSolarSDK();
    co_await engine::Seconds{kSceneCheckAt - kSolarEngineAt};
    if (_isSceneLoaded) co_return;
    // Set before the last wait, not after the load, so a second routine reaching the check during
    // that wait ends instead of loading the scene again.
    _isSceneLoaded = true;
    co_await engine::Seconds{kSceneLoadAt - kSceneCheckAt};
    LoadGameplayScene();
}

// Clears the state shared beyond a single manager. Clearing the two sent flags while an SDK's
// answer is still pending would let the same start be requested again.
void PluginsManager::ResetShared() {
    isSolarEngineInitialized = false;
    firebaseCheckSent_ = false;
    solarInitSent_ = false;
    firebaseFailureLogged_ = false;
    firebaseStartErrorLogged_ = false;
    startSplashBar = nullptr;
}

void PluginsManager::InitFirebase() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || !engine::NetworkStatus::Of(*engine).IsReachable() || firebaseCheckSent_) return;
    if (Instance && Instance->isFirebaseInitialized) return;
    // Marks a check in flight. It is set before the call so that the callback can clear it even if
    // it runs inside the call. Being offline returns earlier without setting it, which leaves a
    // later call free to try.
    firebaseCheckSent_ = true;
    const bool started = engine->GetSystem<engine::SdkSystem>().firebase().CheckAndFixDependenciesAsync(
        [](engine::FirebaseDependencyStatus status) {
            firebaseCheckSent_ = false;
            if (status != engine::FirebaseDependencyStatus::Available) {
                // Asked again by every revenue period: said once.
                if (!firebaseFailureLogged_)
                    engine::Log::Error("Could not resolve all Firebase dependencies: " + engine::EnumName(status));
                firebaseFailureLogged_ = true;
                return;
            }
            // The lambda captures nothing and reaches the manager through Instance, so an answer
            // that arrives when there is no manager stops here.
            if (!Instance) return;
            engine::FirebaseClient& firebase = engine::Engine::Current().GetSystem<engine::SdkSystem>().firebase();
            // Must come before ApplyFirebaseConsent, which returns early while this is false.
            // Consent in turn is set before collection is switched on and the first event is
            // logged.
            Instance->isFirebaseInitialized = true;
            ApplyFirebaseConsent();
            firebase.SetAnalyticsCollectionEnabled(true);
            firebase.SetCrashlyticsReportUncaughtExceptionsAsFatal(false);
            engine::Log::Info("QZ >> Firebase Initialized");
            firebase.SetLogLevel(engine::FirebaseLogLevel::Debug);
            firebase.LogEvent("SessionStart", engine::FirebaseParameter("session", "start"));
        });
    if (started) return;
    // A check that could not be started gets its flag cleared here, so the next call may retry.
    firebaseCheckSent_ = false;
    if (!firebaseStartErrorLogged_) engine::Log::Error("Error Initializing firebase");
    firebaseStartErrorLogged_ = true;
}

void PluginsManager::ApplyFirebaseConsent() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || !Instance || !Instance->isFirebaseInitialized) return;
    const auto status = UserPrefs::GDPRConsentValue == 2 ? engine::FirebaseConsentStatus::Denied
                                                         : engine::FirebaseConsentStatus::Granted;
    engine->GetSystem<engine::SdkSystem>().firebase().SetConsent(
        {{engine::FirebaseConsentType::AnalyticsStorage, status},
         {engine::FirebaseConsentType::AdStorage, status},
         {engine::FirebaseConsentType::AdUserData, status},
         {engine::FirebaseConsentType::AdPersonalization, status}});
}

void PluginsManager::InitSolarSDK() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || isSolarEngineInitialized || solarInitSent_) return;
    solarInitSent_ = true;
    engine::Log::Info("QZ >> InitSolarSDK");
    engine::SolarEngineClient& solar = engine->GetSystem<engine::SdkSystem>().solarEngine();
    // True only after a Gdpr report without consent; a consenting player in the region passes
    // false. It is set before the SDK is initialised.
    solar.SetGDPRArea(Instance && Instance->solarGDPRCheck);
    solar.PreInitSeSDK(GameKeys::SOLARENGINE_APPKEY_ANDROID());
    solar.Initialize(GameKeys::SOLARENGINE_APPKEY_ANDROID(), engine::SolarEngineConfig{}, OnSolarInitCallback);
}

void PluginsManager::OnSolarInitCallback(int code) {
    // Cleared for success and failure alike: after a non-zero code InitSolarSDK can be called
    // again, while after 0 isSolarEngineInitialized blocks it.
    solarInitSent_ = false;
    engine::Log::Info("QZ >> OnSolarInitCallback  code : " + std::to_string(code));
    if (code != 0) return;
    isSolarEngineInitialized = true;
    if (!UserPrefs::isFirstLaunch) return;
    engine::SolarEngineClient& solar = engine::Engine::Current().GetSystem<engine::SdkSystem>().solarEngine();
    solar.TrackCustom("firstOpen", R"({"isInit": "true"})");
    solar.TrackFirstEvent("firstAppOpen", "");
}

// Outside the GDPR area there is no form to show and the callback runs at once. Inside it, the
// callback runs only if the form reports no error; on an error the overlay is hidden and the
// callback is dropped.
void PluginsManager::WihtdrawConsent(std::function<void()> _consentUpdatedCallback) {
    if (!isGDPRArea) {
        if (_consentUpdatedCallback) _consentUpdatedCallback();
        return;
    }
    // The form may outlive this manager, so the lambda holds a Ref and tests it before use.
    engine::Ref<PluginsManager> self(this);
    Max().ShowCmpForExistingUser(
        [self, callback = std::move(_consentUpdatedCallback)](std::optional<engine::MaxErrorInfo> error) {
            if (error) {
                if (IAdService* ads = self ? self->FindAdService() : nullptr) ads->HideSpinner();
                return;
            }
            if (callback) callback();
        });
}

void PluginsManager::LoadGameplayScene() {
    // Does nothing if another scene has become active meanwhile. The Scenes enumerator's name must
    // match the scene's name, and its number is what LoadSceneAsync receives.
    if (engine::SceneManager::GetActiveScene().name != engine::EnumName(Scenes::Splash)) return;
    engine::Log::Info("QZ >> Loading the gameplay scene");
    engine::SceneManager::LoadSceneAsync(static_cast<int>(Scenes::Gameplay));
}

void PluginsManager::OnApplicationQuit() {
    if (isFirebaseInitialized) world().engine().GetSystem<engine::SdkSystem>().firebase().DisposeApp();
}
