/*
 * Hands out the SDK clients, building a simulator for one the first time it is asked for. Each
 * client is held twice: an owning pointer behind the client interface, and a raw pointer that is
 * set only while the client is a simulator built here. The raw pointers carry simulator-only calls
 * such as SetOutbox, so the two must change together. The simulators share one dispatcher and the
 * current outbox, and the last ad profile is kept so that ad clients built later follow it.
 */
#include "platform/sdk/SdkSystem.h"

#include "platform/core/Time.h"
#include "platform/sdk/NetworkStatus.h"
#include "platform/store/MemoryOutbox.h"

namespace engine {

// The dispatcher is given a clock to call, not a time, so it can read the current unscaled time
// whenever it needs one.
SdkSystem::SdkSystem(Engine& engine)
    : engine_(engine),
      dispatcher_([] { return static_cast<double>(Time::unscaledTime()); }),
      outbox_(std::make_shared<MemoryOutbox>()) {}

SdkSystem::~SdkSystem() = default;

void SdkSystem::SetOutbox(std::shared_ptr<EventOutbox> outbox) {
    // The parameter may be moved from here, so the lines below pass on outbox_, which is never
    // null after this line.
    outbox_ = outbox ? std::move(outbox) : std::make_shared<MemoryOutbox>();
    // Simulators were handed the outbox when they were built, so changing outbox_ alone would
    // leave the live ones on the old one. Those not built yet get the new one in their Use method.
    if (gameAnalyticsSimulator_) gameAnalyticsSimulator_->SetOutbox(outbox_);
    if (firebaseSimulator_) firebaseSimulator_->SetOutbox(outbox_);
    if (maxMediationSimulator_) maxMediationSimulator_->SetOutbox(outbox_);
    if (adMobSimulator_) adMobSimulator_->SetOutbox(outbox_);
    if (solarEngineSimulator_) solarEngineSimulator_->SetOutbox(outbox_);
}

void SdkSystem::SetGameAnalytics(std::unique_ptr<GameAnalyticsClient> client) {
    gameAnalytics_ = std::move(client);
    // The assignment above destroyed the old client. A raw pointer left set would make SetOutbox
    // call into a freed simulator.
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
    // Until UseAdProfile is called these are a default profile and seed 1.
    if (!maxMediation_) UseMaxMediationSimulator(adProfile_, adSeed_);
    return *maxMediation_;
}

AdMobClient& SdkSystem::adMob() {
    if (!adMob_) UseAdMobSimulator(adProfile_, adSeed_);
    return *adMob_;
}

SolarEngineClient& SdkSystem::solarEngine() {
    if (!solarEngine_) UseSolarEngineSimulator(adProfile_);
    return *solarEngine_;
}

AdMobSimulator& SdkSystem::UseAdMobSimulator(const AdFaultProfile& profile, uint32_t seed) {
    auto simulator = std::make_unique<AdMobSimulator>(dispatcher_, outbox_, profile, seed);
    // The raw pointer must be taken before the move, which leaves `simulator` null. The object
    // itself stays where it is on the heap, so the pointer holds until the client is replaced.
    adMobSimulator_ = simulator.get();
    adMob_ = std::move(simulator);
    return *adMobSimulator_;
}

SolarEngineSimulator& SdkSystem::UseSolarEngineSimulator(const AdFaultProfile& profile) {
    auto simulator = std::make_unique<SolarEngineSimulator>(dispatcher_, outbox_, profile);
    solarEngineSimulator_ = simulator.get();
    solarEngine_ = std::move(simulator);
    return *solarEngineSimulator_;
}

// Replaces the MAX, AdMob, SolarEngine and Firebase clients even when another implementation was
// set, so references taken from the getters earlier are dead afterwards. GameAnalytics is left as
// it is.
void SdkSystem::UseAdProfile(const AdFaultProfile& profile, uint32_t seed) {
    adProfile_ = profile;
    adSeed_ = seed;
    UseMaxMediationSimulator(profile, seed);
    UseAdMobSimulator(profile, seed);
    UseSolarEngineSimulator(profile);
    FirebaseSimulatorOptions firebase;
    // A text that names no status becomes UnavailableOther, so a misspelt profile shows up as a
    // failed dependency check and not as a good one.
    firebase.dependencyStatus = EnumParse<FirebaseDependencyStatus>(profile.firebaseDependencies)
                                    .value_or(FirebaseDependencyStatus::UnavailableOther);
    firebase.checkFailsToStart = profile.firebaseCheckFails;
    UseFirebaseSimulator(firebase);
    NetworkStatus::Of(engine_).SetInternetReachability(profile.networkReachable
                                                           ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : NetworkReachability::NotReachable);
}

void SdkSystem::SetApplicationPaused(bool paused) {
    // Only changes go on: calls with true, true, false reach the simulator as true, false.
    if (paused == paused_) return;
    paused_ = paused;
    if (maxMediationSimulator_) maxMediationSimulator_->SimulateApplicationPause(paused);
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

MaxMediationSimulator& SdkSystem::UseMaxMediationSimulator(const AdFaultProfile& profile, uint32_t seed) {
    auto simulator = std::make_unique<MaxMediationSimulator>(dispatcher_, outbox_, profile, seed);
    maxMediationSimulator_ = simulator.get();
    maxMediation_ = std::move(simulator);
    return *maxMediationSimulator_;
}

}  // namespace engine
