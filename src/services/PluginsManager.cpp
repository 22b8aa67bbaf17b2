/*
 * Starts Firebase and SolarEngine in the background and keeps flags that tell the rest of the game
 * which of them is up. A request flag is raised before each start and lowered by its callback, so
 * callers can simply ask again until the SDK is up without sending a second request meanwhile.
 * Firebase's up flag belongs to the instance, while SolarEngine's is static and stays until
 * ResetShared. The consent outcome has to be recorded before SolarEngine starts, because it is
 * handed over during that start; Firebase's consent can be applied again later.
 */
#include "services/PluginsManager.h"

#include "common/GameKeys.h"
#include "common/Scenes.h"
#include "common/UserPrefs.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"

void PluginsManager::Awake() {
    // The duplicate leaves before claiming Instance, so its own OnDestroy finds another manager
    // there and leaves the pointer alone.
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void PluginsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Statics outlive the manager object, so they need this explicit reset. Instance is not among
// them, as OnDestroy clears it.
void PluginsManager::ResetShared() {
    isSolarEngineInitialized = false;
    firebaseCheckSent_ = false;
    solarInitSent_ = false;
    firebaseFailureLogged_ = false;
    consentFlowFailed = nullptr;
    startSplashBar = nullptr;
}

void PluginsManager::InitFirebase() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || !engine::NetworkStatus::Of(*engine).IsReachable() || firebaseCheckSent_) return;
    if (Instance && Instance->isFirebaseInitialized) return;
    // Raised before the call because the callback lowers it; the other order could leave it raised
    // after a callback that came at once.
    firebaseCheckSent_ = true;
    const bool started = engine->GetSystem<engine::SdkSystem>().firebase().CheckAndFixDependenciesAsync(
        [](engine::FirebaseDependencyStatus status) {
            firebaseCheckSent_ = false;
            if (status != engine::FirebaseDependencyStatus::Available) {
                // Asked again by every revenue period: said once.
                if (!firebaseFailureLogged_)
                    engine::Log::Error("QZ >> Could not resolve all Firebase dependencies: " +
                                       engine::EnumName(status));
                firebaseFailureLogged_ = true;
                return;
            }
            // The manager may have been destroyed while the check ran. The request flag is already
            // down, so a later manager can ask again.
            if (!Instance) return;
            engine::FirebaseClient& firebase = engine::Engine::Current().GetSystem<engine::SdkSystem>().firebase();
            // Must come before ApplyFirebaseConsent, which returns early while this is false.
            // Consent is then in place before collection is switched on.
            Instance->isFirebaseInitialized = true;
            ApplyFirebaseConsent();
            firebase.SetAnalyticsCollectionEnabled(true);
            firebase.SetCrashlyticsReportUncaughtExceptionsAsFatal(false);
            engine::Log::Info("QZ >> Firebase Initialized");
            firebase.SetLogLevel(engine::FirebaseLogLevel::Debug);
            firebase.LogEvent("SessionStart", engine::FirebaseParameter("session", "start"));
        });
    // No check is under way, so the flag is released here and the next call may try again.
    if (!started) firebaseCheckSent_ = false;
}

void PluginsManager::ApplyFirebaseConsent() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || !Instance || !Instance->isFirebaseInitialized) return;
    // Only the value 2 denies; 0, 1 or any other value grants all four consents.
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
    // Without a manager this passes false, the same as a player for whom solarGDPRCheck was not
    // set.
    solar.SetGDPRArea(Instance && Instance->solarGDPRCheck);
    solar.PreInitSeSDK(GameKeys::SOLARENGINE_APPKEY_ANDROID());
    solar.Initialize(GameKeys::SOLARENGINE_APPKEY_ANDROID(), engine::SolarEngineConfig{}, OnSolarInitCallback);
}

void PluginsManager::OnSolarInitCallback(int code) {
    // Lowered for success and failure alike: after a failure the next InitSolarSDK call goes
    // through, after a success isSolarEngineInitialized stops it.
    solarInitSent_ = false;
    engine::Log::Info("QZ >> OnSolarInitCallback  code : " + std::to_string(code));
    if (code != 0) return;
    isSolarEngineInitialized = true;
    if (!UserPrefs::isFirstLaunch) return;
    engine::SolarEngineClient& solar = engine::Engine::Current().GetSystem<engine::SdkSystem>().solarEngine();
    solar.TrackCustom("firstOpen", R"({"isInit": "true"})");
    solar.TrackFirstEvent("firstAppOpen", "");
}

void PluginsManager::WihtdrawConsent(std::function<void()> _consentUpdatedCallback) {
    if (!isGDPRArea) {
        if (_consentUpdatedCallback) _consentUpdatedCallback();
        return;
    }
    // Exactly one path follows: an error runs consentFlowFailed and not the caller's callback, a
    // finished flow runs only the callback. Either function may be empty.
    world().engine().GetSystem<engine::SdkSystem>().maxMediation().ShowCmpForExistingUser(
        [callback = std::move(_consentUpdatedCallback)](std::optional<engine::MaxErrorInfo> error) {
            if (error) {
                if (consentFlowFailed) consentFlowFailed();
                return;
            }
            if (callback) callback();
        });
}

void PluginsManager::LoadGameplayScene() {
    if (engine::SceneManager::GetActiveScene().name != engine::EnumName(Scenes::Splash)) return;
    engine::Log::Info("QZ >> Loading the gameplay scene");
    engine::SceneManager::LoadSceneAsync(static_cast<int>(Scenes::Gameplay));
}

void PluginsManager::OnApplicationQuit() {
    if (isFirebaseInitialized) world().engine().GetSystem<engine::SdkSystem>().firebase().DisposeApp();
}
