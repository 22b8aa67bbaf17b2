#include "platform/sdk/SdkSystem.h"

#include "platform/core/Time.h"
#include "platform/store/MemoryOutbox.h"

namespace engine {

SdkSystem::SdkSystem(Engine&)
    : dispatcher_([] { return static_cast<double>(Time::unscaledTime()); }),
      outbox_(std::make_shared<MemoryOutbox>()) {}

SdkSystem::~SdkSystem() = default;

void SdkSystem::SetOutbox(std::shared_ptr<EventOutbox> outbox) {
    outbox_ = outbox ? std::move(outbox) : std::make_shared<MemoryOutbox>();
    if (gameAnalyticsSimulator_) gameAnalyticsSimulator_->SetOutbox(outbox_);
    if (firebaseSimulator_) firebaseSimulator_->SetOutbox(outbox_);
    if (maxMediationSimulator_) maxMediationSimulator_->SetOutbox(outbox_);
}

void SdkSystem::SetGameAnalytics(std::unique_ptr<GameAnalyticsClient> client) {
    gameAnalytics_ = std::move(client);
    gameAnalyticsSimulator_ = nullptr;
}

void SdkSystem::SetFirebase(std::unique_ptr<FirebaseClient> client) {
    firebase_ = std::move(client);
    firebaseSimulator_ = nullptr;
}

void SdkSystem::SetMaxMediation(std::unique_ptr<MaxMediationClient> client) {
    maxMediation_ = std::move(client);
    maxMediationSimulator_ = nullptr;
}

GameAnalyticsClient& SdkSystem::gameAnalytics() {
    if (!gameAnalytics_) UseGameAnalyticsSimulator({});
    return *gameAnalytics_;
}

FirebaseClient& SdkSystem::firebase() {
    if (!firebase_) UseFirebaseSimulator({});
    return *firebase_;
}

MaxMediationClient& SdkSystem::maxMediation() {
    if (!maxMediation_) UseMaxMediationSimulator({});
    return *maxMediation_;
}

GameAnalyticsSimulator& SdkSystem::UseGameAnalyticsSimulator(GameAnalyticsSimulatorOptions options) {
    auto simulator = std::make_unique<GameAnalyticsSimulator>(dispatcher_, outbox_, std::move(options));
    gameAnalyticsSimulator_ = simulator.get();
    gameAnalytics_ = std::move(simulator);
    return *gameAnalyticsSimulator_;
}

FirebaseSimulator& SdkSystem::UseFirebaseSimulator(FirebaseSimulatorOptions options) {
    auto simulator = std::make_unique<FirebaseSimulator>(dispatcher_, outbox_, options);
    firebaseSimulator_ = simulator.get();
    firebase_ = std::move(simulator);
    return *firebaseSimulator_;
}

MaxMediationSimulator& SdkSystem::UseMaxMediationSimulator(MaxMediationSimulatorOptions options) {
    auto simulator = std::make_unique<MaxMediationSimulator>(dispatcher_, outbox_, options);
    maxMediationSimulator_ = simulator.get();
    maxMediation_ = std::move(simulator);
    return *maxMediationSimulator_;
}

}  // namespace engine
