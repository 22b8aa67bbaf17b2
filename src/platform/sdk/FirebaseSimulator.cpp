/*
 * Stands in for Firebase by turning each call into a JSON record in the outbox and keeping the
 * consent, collection and disposal state for inspection. Only the dependency check is deferred: it
 * posts work to the dispatcher, which later records the result and then calls the game back. A
 * shared flag tells that work whether the simulator still exists.
 */
#include "platform/sdk/FirebaseSimulator.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/EventOutbox.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Writes compact JSON on one line. Bytes that are not valid UTF-8 are replaced, where the default
// handler would throw. The ordered type keeps keys in insertion order.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Keeps the number's type in the JSON: int64_t 5 is written as 5 and double 5.0 as 5.0.
Json ParameterValue(const FirebaseParameter::Value& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

}  // namespace

FirebaseSimulator::FirebaseSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                                     FirebaseSimulatorOptions options)
    : dispatcher_(dispatcher), outbox_(std::move(outbox)), options_(options) {}

// Work still queued in the dispatcher holds a raw `this`; clearing the flag makes it return
// without touching the simulator.
FirebaseSimulator::~FirebaseSimulator() { *alive_ = false; }

bool FirebaseSimulator::CheckAndFixDependenciesAsync(DependencyCallback callback) {
    if (options_.checkFailsToStart) {
        Record("dependencies", "check", Dump({{"started", false}}));
        return false;
    }
    Record("dependencies", "check", Dump({{"started", true}}));
    std::weak_ptr<bool> alive = alive_;
    FirebaseDependencyStatus status = options_.dependencyStatus;
    dispatcher_.PostAfter(options_.dependencyCheckSeconds, [this, alive, status, callback = std::move(callback)] {
        // This test must come before any use of a member, because `this` may be dangling by now.
        if (auto live = alive.lock(); !live || !*live) return;
        // Recorded before the callback runs, so the result precedes anything the callback itself
        // logs.
        Record("dependencies", "result", Dump({{"status", EnumName(status)}}));
        if (callback) callback(status);
    });
    return true;
}

void FirebaseSimulator::SetConsent(const FirebaseConsent& consent) {
    Json given = Json::object();
    // Merges into consent_ but records only what this call gave. With AdStorage already Denied, a
    // call granting AnalyticsStorage leaves both in consent_ and records
    // {"AnalyticsStorage":"Granted"}.
    for (const auto& [type, status] : consent) {
        consent_[type] = status;
        given[EnumName(type)] = EnumName(status);
    }
    Record("consent", "set", Dump(given));
}

void FirebaseSimulator::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    Record("collection", enabled ? "enabled" : "disabled", "{}");
}

void FirebaseSimulator::SetLogLevel(FirebaseLogLevel level) {
    Record("config", "log_level", Dump({{"level", EnumName(level)}}));
}

void FirebaseSimulator::SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) {
    Record("config", "crashlytics_uncaught_fatal", Dump({{"fatal", fatal}}));
}

// Only sets the flag and records the call; later calls are still recorded.
void FirebaseSimulator::DisposeApp() {
    disposed_ = true;
    Record("config", "dispose_app", "{}");
}

void FirebaseSimulator::SendEvent(std::string_view name, const std::vector<FirebaseParameter>& parameters) {
    Json given = Json::object();
    // A repeated name keeps its first position but takes the last value.
    for (const FirebaseParameter& p : parameters) given[p.name] = ParameterValue(p.value);
    Record(collectionEnabled_ ? "event" : "event_uncollected", name, Dump(given));
}

void FirebaseSimulator::Record(std::string_view kind, std::string_view name, const std::string& parametersJson) {
    if (outbox_) outbox_->Append(kClientName, kind, name, parametersJson);
}

}  // namespace engine
