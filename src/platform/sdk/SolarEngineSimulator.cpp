/*
 * Turns each SolarEngine call into one outbox record whose parameters are compact JSON, and
 * nothing else leaves the object. Initialize alone has a delayed half: it posts a closure to the
 * dispatcher, which later records the result and calls the game back. A shared flag tells that
 * closure whether the simulator still exists.
 */
#include "platform/sdk/SolarEngineSimulator.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/EventOutbox.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
// Invalid UTF-8 is replaced with U+FFFD instead of making dump throw, and valid non-ASCII text
// stays unescaped.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

SolarEngineSimulator::SolarEngineSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                                           AdFaultProfile profile)
    : dispatcher_(dispatcher), outbox_(std::move(outbox)), profile_(std::move(profile)) {}

// A start-up closure may still be waiting in the dispatcher, which outlives this object; the flag
// turns it into a no-op.
SolarEngineSimulator::~SolarEngineSimulator() { *alive_ = false; }

void SolarEngineSimulator::PreInitSeSDK(std::string_view appKey) {
    Record("init", "pre_init", Dump({{"appKeySet", !appKey.empty()}}));
}

void SolarEngineSimulator::Initialize(std::string_view appKey, const SolarEngineConfig& config, InitCallback callback) {
    Record(
        "init", "requested",
        Dump({{"appKeySet", !appKey.empty()}, {"isGDPRArea", config.isGDPRArea}, {"logEnabled", config.logEnabled}}));
    if (!profile_.initReports) return;
    // The first matching cause wins: an empty key gives 101 even with the network down, and 102
    // needs a key. The code is fixed now, not when the delay ends.
    const int code = appKey.empty() ? 101 : profile_.networkReachable ? profile_.solarEngineInitCode : 102;
    std::weak_ptr<bool> alive = alive_;
    dispatcher_.PostAfter(kInitSeconds, [this, alive, code, callback = std::move(callback)] {
        // This test must come before any use of `this`, which may already be destroyed.
        if (auto live = alive.lock(); !live || !*live) return;
        Record("init", "result", Dump({{"code", code}}));
        if (callback) callback(code);
    });
}

void SolarEngineSimulator::SetGDPRArea(bool isGDPRArea) {
    Record("config", "gdpr_area", Dump({{"value", isGDPRArea}}));
}

void SolarEngineSimulator::TrackAdImpression(const SEAdImpressionAttributes& a) {
    ++impressions_;
    Record("ad_impression", a.mediation_platform,
           Dump({{"ad_platform", a.ad_platform},
                 {"mediation_platform", a.mediation_platform},
                 {"ad_appid", a.ad_appid},
                 {"ad_id", a.ad_id},
                 {"ad_type", a.ad_type},
                 {"ad_ecpm", a.ad_ecpm},
                 {"currency_type", a.currency_type},
                 {"is_rendered", a.is_rendered}}));
}

void SolarEngineSimulator::TrackCustom(std::string_view eventName, std::string_view propertiesJson) {
    // Parsing is told not to throw. Text that is not JSON is recorded as {}, while valid JSON that
    // is not an object, such as [1,2], is kept.
    Json properties = Json::parse(propertiesJson, nullptr, false);
    if (properties.is_discarded()) properties = Json::object();
    Record("custom", eventName, Dump(properties));
}

void SolarEngineSimulator::TrackFirstEvent(std::string_view eventName, std::string_view checkId) {
    Record("first_event", eventName, Dump({{"checkId", checkId}}));
}

void SolarEngineSimulator::Record(std::string_view kind, std::string_view name, const std::string& parametersJson) {
    if (outbox_) outbox_->Append(kClientName, kind, name, parametersJson);
}

}  // namespace engine
