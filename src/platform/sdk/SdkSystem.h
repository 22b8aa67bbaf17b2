#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/AdFaultProfile.h"
#include "platform/sdk/AdMobClient.h"
#include "platform/sdk/AdMobSimulator.h"
#include "platform/sdk/FirebaseClient.h"
#include "platform/sdk/FirebaseSimulator.h"
#include "platform/sdk/GameAnalyticsClient.h"
#include "platform/sdk/GameAnalyticsSimulator.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/MaxMediationClient.h"
#include "platform/sdk/MaxMediationSimulator.h"
#include "platform/sdk/SolarEngineClient.h"
#include "platform/sdk/SolarEngineSimulator.h"

namespace engine {

class EventOutbox;

// The engine's SDK clients and what they share: the main-thread dispatcher, pumped at the start
// of every frame (before Update), and the outbox the simulators write to (a MemoryOutbox until
// one is set). Each client is a simulator made on first use unless another has been set.
class SdkSystem : public EngineSystem {
public:
    explicit SdkSystem(Engine& engine);
    ~SdkSystem() override;

    MainThreadDispatcher& dispatcher() { return dispatcher_; }

    EventOutbox& outbox() { return *outbox_; }
    // The simulators this system made write to it from now on. Null puts a fresh MemoryOutbox back.
    void SetOutbox(std::shared_ptr<EventOutbox> outbox);

    GameAnalyticsClient& gameAnalytics();
    FirebaseClient& firebase();
    MaxMediationClient& maxMediation();
    AdMobClient& adMob();
    SolarEngineClient& solarEngine();

    // The ad SDKs' simulators (MAX, AdMob, SolarEngine) and Firebase's start-up made afresh on
    // this profile, flaky choices seeded by `seed`; the platform's network reachability follows the
    // profile. Later simulators made on first use take it too.
    void UseAdProfile(const AdFaultProfile& profile, uint32_t seed);
    const AdFaultProfile& adProfile() const { return adProfile_; }
    // The simulators as made here, or null when another client was set.
    MaxMediationSimulator* maxMediationSimulator() const { return maxMediationSimulator_; }
    AdMobSimulator* adMobSimulator() const { return adMobSimulator_; }
    SolarEngineSimulator* solarEngineSimulator() const { return solarEngineSimulator_; }

    // The application went to the background (true) or came back: window focus or minimise, or a
    // test. The mediation SDK reports it to the game at the next frame.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    // Replaces the client with a fresh simulator on these options, writing to the current outbox.
    GameAnalyticsSimulator& UseGameAnalyticsSimulator(GameAnalyticsSimulatorOptions options);
    FirebaseSimulator& UseFirebaseSimulator(FirebaseSimulatorOptions options);
    MaxMediationSimulator& UseMaxMediationSimulator(const AdFaultProfile& profile, uint32_t seed = 1);
    AdMobSimulator& UseAdMobSimulator(const AdFaultProfile& profile, uint32_t seed = 1);
    SolarEngineSimulator& UseSolarEngineSimulator(const AdFaultProfile& profile);
    // Replaces the client with another implementation (a real binding); null means a default simulator.
    void SetGameAnalytics(std::unique_ptr<GameAnalyticsClient> client);
    void SetFirebase(std::unique_ptr<FirebaseClient> client);
    void SetMaxMediation(std::unique_ptr<MaxMediationClient> client);

    void PollInput() override { dispatcher_.Pump(); }

private:
    Engine& engine_;
    MainThreadDispatcher dispatcher_;  // first: outlives the clients whose work it holds
    std::shared_ptr<EventOutbox> outbox_;
    std::unique_ptr<GameAnalyticsClient> gameAnalytics_;
    std::unique_ptr<FirebaseClient> firebase_;
    std::unique_ptr<MaxMediationClient> maxMediation_;
    std::unique_ptr<AdMobClient> adMob_;
    std::unique_ptr<SolarEngineClient> solarEngine_;
    AdFaultProfile adProfile_;
    uint32_t adSeed_ = 1;
    bool paused_ = false;
    GameAnalyticsSimulator* gameAnalyticsSimulator_ = nullptr;  // gameAnalytics_ when this system made it
    FirebaseSimulator* firebaseSimulator_ = nullptr;
    MaxMediationSimulator* maxMediationSimulator_ = nullptr;
    AdMobSimulator* adMobSimulator_ = nullptr;
    SolarEngineSimulator* solarEngineSimulator_ = nullptr;
};

}  // namespace engine
