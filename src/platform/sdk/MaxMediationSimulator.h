#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/sdk/MaxMediationClient.h"

namespace engine {

class EventOutbox;
class MainThreadDispatcher;

struct MaxMediationSimulatorOptions {
    double initializeSeconds = 1.0;        // real seconds until the SDK counts as started
    double interstitialLoadSeconds = 1.0;  // real seconds from a load to its outcome
    bool interstitialFills = true;         // false: every load ends without an ad
};

// MAX without a network: every call is written to the outbox as client "MAX" (kinds "init" and
// "interstitial"; names "requested", "complete", "ignored", "load", "loaded", "no_fill",
// "refused"), with whether a unit id was given but never the id. Outcomes arrive through the
// dispatcher, on the main thread, the set number of real seconds later. A load before the SDK
// has started, or without a unit id, is refused with one warning.
class MaxMediationSimulator : public MaxMediationClient {
public:
    static constexpr const char* kClientName = "MAX";

    MaxMediationSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                          MaxMediationSimulatorOptions options = {});
    ~MaxMediationSimulator() override;

    void SetOutbox(std::shared_ptr<EventOutbox> outbox) { outbox_ = std::move(outbox); }  // null records nothing

    void InitializeSdk() override;
    bool IsSdkInitialized() const override { return initialized_; }
    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view adUnitId) const override;

    int interstitialLoadCount() const { return loads_; }  // loads accepted, for tests and tools

private:
    void Record(std::string_view kind, std::string_view name, const std::string& parametersJson = "{}");

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<EventOutbox> outbox_;
    MaxMediationSimulatorOptions options_;
    bool initializing_ = false;
    bool initialized_ = false;
    int loads_ = 0;
    std::set<std::string, std::less<>> readyUnits_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted work checks it
};

}  // namespace engine
