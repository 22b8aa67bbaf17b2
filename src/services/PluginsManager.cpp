#include "services/PluginsManager.h"

#include "common/GameKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/sdk/SdkSystem.h"

void PluginsManager::Awake() {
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

void PluginsManager::ResetShared() {
    isSolarEngineInitialized = false;
    firebaseCheckSent_ = false;
    solarInitSent_ = false;
    firebaseFailureLogged_ = false;
    solarFailureLogged_ = false;
}

void PluginsManager::InitFirebase() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || !engine::NetworkStatus::Of(*engine).IsReachable() || firebaseCheckSent_) return;
    if (Instance && Instance->isFirebaseInitialized) return;
    firebaseCheckSent_ = true;
    const bool started =
        engine->GetSystem<engine::SdkSystem>().firebase().CheckAndFixDependenciesAsync(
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
                if (Instance) Instance->isFirebaseInitialized = true;
            });
    if (!started) firebaseCheckSent_ = false;
}

void PluginsManager::InitSolarSDK() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || isSolarEngineInitialized || solarInitSent_) return;
    solarInitSent_ = true;
    engine::SolarEngineClient& solar = engine->GetSystem<engine::SdkSystem>().solarEngine();
    solar.PreInitSeSDK(GameKeys::SOLARENGINE_APPKEY_ANDROID());
    solar.Initialize(GameKeys::SOLARENGINE_APPKEY_ANDROID(), engine::SolarEngineConfig{}, [](int code) {
        solarInitSent_ = false;
        if (code != 0) {
            if (!solarFailureLogged_) engine::Log::Error("QZ >> SolarEngine init failed, code: " + std::to_string(code));
            solarFailureLogged_ = true;
            return;
        }
        isSolarEngineInitialized = true;
    });
}
