#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/sdk/MaxMediationClient.h"

// The ad side of the splash's timed start, on the persistent start-up object beside
// PluginsManager and the two ad managers: the mediation SDK asked to start at once, Firebase's
// start-up, AdMob at 0.5 s, the ad service's start-up completed at 1.5 s, SolarEngine at 2.5 s.
class AdsStartUp : public engine::Behaviour {
public:
    static constexpr float kAdMobAt = 0.5f;  // game s
    static constexpr float kAdServiceAt = 1.5f;
    static constexpr float kSolarEngineAt = 2.5f;
    static constexpr float kSceneCheckAt = 6.5f;
    static constexpr float kSceneLoadAt = 7.5f;
    static constexpr float kNoReportSeconds = 10;  // real s without the SDK's report: go on without it

    void Start() override;
    void OnDestroy() override;
    // The mediation SDK has started; `configuration` is none without network.
    void SdkInitialized(const engine::MaxSdkConfiguration* configuration);

private:
    void StartServices();
    engine::Routine Timeline();
    engine::Routine NoReportWatch();

    bool consentRecorded_ = false;
};
