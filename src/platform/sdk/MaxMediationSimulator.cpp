#include "platform/sdk/MaxMediationSimulator.h"

#include "platform/core/Log.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/EventOutbox.h"

namespace engine {

MaxMediationSimulator::MaxMediationSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                                             MaxMediationSimulatorOptions options)
    : dispatcher_(dispatcher), outbox_(std::move(outbox)), options_(options) {}

MaxMediationSimulator::~MaxMediationSimulator() { *alive_ = false; }

void MaxMediationSimulator::InitializeSdk() {
    if (initializing_ || initialized_) {
        Record("init", "ignored");
        return;
    }
    initializing_ = true;
    Record("init", "requested");
    std::weak_ptr<bool> alive = alive_;
    dispatcher_.PostAfter(options_.initializeSeconds, [this, alive] {
        if (auto live = alive.lock(); !live || !*live) return;
        initializing_ = false;
        initialized_ = true;
        Record("init", "complete");
    });
}

void MaxMediationSimulator::LoadInterstitial(std::string_view adUnitId) {
    if (!initialized_ || adUnitId.empty()) {
        const char* why = initialized_ ? "no ad unit id was given" : "the SDK has not started";
        Record("interstitial", "refused", std::string(R"({"reason": ")") + why + "\"}");
        Log::Warning(std::string("MAX: interstitial load refused: ") + why);
        return;
    }
    ++loads_;
    Record("interstitial", "load", R"({"unitSet": true})");
    std::weak_ptr<bool> alive = alive_;
    dispatcher_.PostAfter(options_.interstitialLoadSeconds, [this, alive, unit = std::string(adUnitId)] {
        if (auto live = alive.lock(); !live || !*live) return;
        if (!options_.interstitialFills) {
            Record("interstitial", "no_fill");
            return;
        }
        readyUnits_.insert(unit);
        Record("interstitial", "loaded");
    });
}

bool MaxMediationSimulator::IsInterstitialReady(std::string_view adUnitId) const {
    return readyUnits_.find(adUnitId) != readyUnits_.end();
}

void MaxMediationSimulator::Record(std::string_view kind, std::string_view name, const std::string& parametersJson) {
    if (outbox_) outbox_->Append(kClientName, kind, name, parametersJson);
}

}  // namespace engine
