#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/FirebaseClient.h"
#include "platform/sdk/FirebaseSimulator.h"
#include "platform/sdk/GameAnalyticsClient.h"
#include "platform/sdk/GameAnalyticsSimulator.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/MaxMediationClient.h"
#include "platform/sdk/MaxMediationSimulator.h"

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

    // Replaces the client with a fresh simulator on these options, writing to the current outbox.
    GameAnalyticsSimulator& UseGameAnalyticsSimulator(GameAnalyticsSimulatorOptions options);
    FirebaseSimulator& UseFirebaseSimulator(FirebaseSimulatorOptions options);
    MaxMediationSimulator& UseMaxMediationSimulator(MaxMediationSimulatorOptions options);
    // Replaces the client with another implementation (a real binding); null means a default simulator.
    void SetGameAnalytics(std::unique_ptr<GameAnalyticsClient> client);
    void SetFirebase(std::unique_ptr<FirebaseClient> client);
    void SetMaxMediation(std::unique_ptr<MaxMediationClient> client);

    void PollInput() override { dispatcher_.Pump(); }

private:
    MainThreadDispatcher dispatcher_;  // first: outlives the clients whose work it holds
    std::shared_ptr<EventOutbox> outbox_;
    std::unique_ptr<GameAnalyticsClient> gameAnalytics_;
    std::unique_ptr<FirebaseClient> firebase_;
    std::unique_ptr<MaxMediationClient> maxMediation_;
    GameAnalyticsSimulator* gameAnalyticsSimulator_ = nullptr;  // gameAnalytics_ when this system made it
    FirebaseSimulator* firebaseSimulator_ = nullptr;
    MaxMediationSimulator* maxMediationSimulator_ = nullptr;
};

}  // namespace engine
