#pragma once
#include <functional>

#include "platform/core/Component.h"

// The start-up manager of the splash scene: starts the SDKs and says which of them are up. So
// far what the ad managers need: Firebase's and SolarEngine's start-up, asked again by the
// revenue queues until they are up. Lives on the persistent start-up object.
class PluginsManager : public engine::Behaviour {
public:
    static inline PluginsManager* Instance = nullptr;
    static inline bool isSolarEngineInitialized = false;

    bool isFirebaseInitialized = false;  // Firebase has started; events before that are dropped
    bool isGDPRArea = false;             // the consent flow placed the player in the consent region
    bool solarGDPRCheck = false;         // ... and the player did not consent
    bool _isSceneLoaded = false;         // the gameplay scene's load has been issued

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
    // Run when the consent flow could not be shown (the ad service hides its overlay).
    static inline std::function<void()> consentFlowFailed;
    // The splash's progress bar, started when the services start (the splash sets it).
    static inline std::function<void()> startSplashBar;
    // The gameplay scene, loaded asynchronously once; nothing when it is the scene already.
    void LoadGameplayScene();
    void OnApplicationQuit() override;
    static void ResetShared();

    // Registers as Instance and survives scene loads; a second manager destroys its own object.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool firebaseCheckSent_ = false;
    static inline bool solarInitSent_ = false;
    static inline bool firebaseFailureLogged_ = false;
};
