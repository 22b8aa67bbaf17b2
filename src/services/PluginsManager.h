#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/sdk/MaxMediationClient.h"
#include "services/IAdService.h"
#include "services/IAppOpenAdService.h"

// The start of the game behind the splash: the mediation SDK asked to start, the consent outcome
// of its own consent flow recorded and passed on to every SDK, then the services in their timed
// order and the gameplay scene. Also the settings panel's consent flow again and Firebase's end
// at quit. Lives on the persistent start-up object beside the two ad managers, which it reaches
// through the interfaces they implement.
class PluginsManager : public engine::Behaviour {
public:
    // Game seconds from the start of the timed routine.
    static constexpr float kAdMobAt = 0.5f;
    static constexpr float kAdServiceAt = 1.5f;
    static constexpr float kAdServiceSearch = 1;  // the extra wait before the ad service is found by type
    static constexpr float kSolarEngineAt = 2.5f;
    static constexpr float kSceneCheckAt = 6.5f;
    static constexpr float kSceneLoadAt = 7.5f;
    static constexpr float kNoReportSeconds = 10;  // real s without the SDK's report: go on without it

    static inline PluginsManager* Instance = nullptr;
    static inline bool isSolarEngineInitialized = false;

    engine::Ref<IAdService> adsManager;              // set with the scene; found by type when empty
    engine::Ref<IAppOpenAdService> adsManagerAdmob;  // set with the scene; found by type when empty
    bool isFirebaseInitialized = false;              // Firebase has started; events before that are dropped
    bool isGDPRArea = false;                         // the consent flow placed the player in the consent region
    bool solarGDPRCheck = false;                     // ... and the player did not consent
    bool _isSceneLoaded = false;                     // the gameplay scene's load has been issued

    // The mediation SDK has started; `obj` is its configuration, none without network.
    void SdkInitialized(const engine::MaxSdkConfiguration* obj);
    // Records the outcome (3: consent given, 2: refused), passes it on and starts the services.
    void ConsentCallback(int consentStatus);
    // The splash's bar, GameAnalytics (once), Firebase and the timed routine.
    void InitiliazePluginsAfterConsent();
    engine::Routine InitializePluginsRoutine();

    // Asks Firebase for its dependency check, once at a time; nothing without network.
    static void InitFirebase();
    // Starts SolarEngine with the build's key, once at a time; a non-zero result is logged.
    static void InitSolarSDK();
    // Firebase's four consents from the recorded outcome: denied after a refusal, else granted.
    static void ApplyFirebaseConsent();
    // SolarEngine's start-up result: 0 is up (and on a first launch "firstOpen" and the first-event
    // record "firstAppOpen" go out); anything else leaves it down for the next try.
    static void OnSolarInitCallback(int code);
    // The settings panel's consent button: the consent flow again in the consent region (the
    // callback when it is done), else the callback at once.
    void WihtdrawConsent(std::function<void()> _consentUpdatedCallback);
    // The splash's progress bar, started when the services start (the splash sets it).
    static inline std::function<void()> startSplashBar;
    // The gameplay scene, loaded asynchronously once; nothing when it is the scene already.
    void LoadGameplayScene();
    static void ResetShared();

    // Registers as Instance and survives scene loads; a second manager destroys its own object.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // adsManager, or the ad service in the scene without keeping it; one error when there is none.
    IAdService* FindAdService();
    engine::Routine NoReportWatch();

    bool consentRecorded_ = false;
    bool noAdServiceLogged_ = false;
    bool gameAnalyticsStarted_ = false;
    static inline bool firebaseCheckSent_ = false;
    static inline bool solarInitSent_ = false;
    static inline bool firebaseFailureLogged_ = false;
    static inline bool firebaseStartErrorLogged_ = false;
};
