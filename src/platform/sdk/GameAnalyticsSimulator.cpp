/*
 * Simulates GameAnalytics by writing calls to the outbox as JSON and serving remote configuration
 * values from memory. Keys are stored per platform, then Initialize picks the running platform's
 * entry, reports problems with its keys and schedules the file's values. Those values and pushed
 * ones both go through the dispatcher to Arrive, which replaces the whole set, marks it ready and
 * notifies listeners. Until then, lookups give the caller's default. Posted work checks a shared
 * flag first, as it may outlive the simulator.
 */
#include "platform/sdk/GameAnalyticsSimulator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/EventOutbox.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// KeyProblem both checks against these lengths and quotes them in its message.
constexpr size_t kGameKeyLength = 32;
constexpr size_t kSecretKeyLength = 40;

// The length must match exactly and uppercase digits are refused, so "AB" fails for length 2 while
// "ab" passes.
bool LowerHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// What is wrong with a key, without a word of the key itself; empty when it has the right form.
std::string KeyProblem(const std::string& key, const char* which, size_t length) {
    // An empty key is told apart from a malformed one so that the log says whether it was never
    // set or set wrongly.
    if (key.empty()) return std::string("the ") + which + " is missing";
    if (!LowerHex(key, length))
        return std::string("the ") + which + " is not " + std::to_string(length) + " lowercase hexadecimal digits";
    return {};
}

// Text from callers may hold bytes that are not UTF-8; they are replaced rather than refused.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

GameAnalyticsSimulator::GameAnalyticsSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                                               GameAnalyticsSimulatorOptions options)
    : dispatcher_(dispatcher), outbox_(std::move(outbox)), options_(std::move(options)) {
    // Reads options_ and not the parameter, which has been moved from by now. Duplicate names each
    // get an entry of their own.
    for (const std::string& name : options_.platforms) platforms_.push_back({name, {}, {}});
}

// Queued work captures `this`; the cleared flag keeps it from calling Arrive on a destroyed
// simulator.
GameAnalyticsSimulator::~GameAnalyticsSimulator() { *alive_ = false; }

// Logs the failing operation, the index and the entry count, so the setters can simply skip the
// store. With one platform only index 0 passes; -1 and 1 are errors.
bool GameAnalyticsSimulator::ValidIndex(int index, const char* operation) const {
    if (index >= 0 && index < PlatformCount()) return true;
    Log::Error(std::string("GameAnalytics: ") + operation + ": no platform at index " + std::to_string(index) +
               " (the settings list " + std::to_string(PlatformCount()) + ")");
    return false;
}

std::string GameAnalyticsSimulator::PlatformName(int index) const {
    // Unlike the setters, a bad index here gives an empty name without logging.
    return index >= 0 && index < PlatformCount() ? platforms_[static_cast<size_t>(index)].name : std::string();
}

void GameAnalyticsSimulator::SetGameKey(int index, std::string key) {
    if (ValidIndex(index, "SetGameKey")) platforms_[static_cast<size_t>(index)].gameKey = std::move(key);
}

void GameAnalyticsSimulator::SetSecretKey(int index, std::string key) {
    if (ValidIndex(index, "SetSecretKey")) platforms_[static_cast<size_t>(index)].secretKey = std::move(key);
}

// Logs at most one error, and the client starts regardless. `platform` is null when no entry
// matches the running platform.
void GameAnalyticsSimulator::ReportKeys(const Platform* platform) const {
    const std::string& name = options_.runtimePlatform;
    if (!platform) {
        Log::Error("GameAnalytics: the settings have no entry for platform " + name +
                   "; started without keys, a real server would refuse the events");
        return;
    }
    std::string problem = KeyProblem(platform->gameKey, "game key", kGameKeyLength);
    std::string secret = KeyProblem(platform->secretKey, "secret key", kSecretKeyLength);
    // Joins both problems in one message: an empty game key and a 39-digit secret key give "the
    // game key is missing, the secret key is not 40 lowercase hexadecimal digits".
    if (!secret.empty()) problem += (problem.empty() ? "" : ", ") + secret;
    if (!problem.empty())
        Log::Error("GameAnalytics: platform " + name + ": " + problem +
                   "; started anyway, a real server would refuse the events");
}

void GameAnalyticsSimulator::Initialize() {
    if (initialized_) {
        Log::Warning("GameAnalytics: Initialize called again; ignored");
        return;
    }
    initialized_ = true;
    // The last entry wins, as the game walks the list when it sets the keys.
    const Platform* platform = nullptr;
    // The pointer stays valid because platforms_ is filled in the constructor and never resized
    // afterwards.
    for (const Platform& p : platforms_)
        if (p.name == options_.runtimePlatform) platform = &p;
    ReportKeys(platform);
    // Records only whether each key is set, never the key. The null test comes first, so a
    // platform without an entry records false for both.
    Json init = {{"platform", options_.runtimePlatform},
                 {"gameKeySet", platform && !platform->gameKey.empty()},
                 {"secretKeySet", platform && !platform->secretKey.empty()}};
    Record("init", options_.runtimePlatform, Dump(init));
    Log::Info("GameAnalytics: started (simulated) for " + options_.runtimePlatform);

    RemoteConfigFile file = RemoteConfigFile::Load(options_.remoteConfigFile);
    // An option that is set wins even when it is false: neverReady = false overrides a true in the
    // file. When the result is true nothing is posted, and only PushRemoteConfigs can make the
    // configuration ready.
    if (options_.neverReady.value_or(file.neverReady)) return;
    std::weak_ptr<bool> alive = alive_;
    // The delay starts at Initialize. An option of 0 overrides a file's 2 seconds and makes the
    // values due at the next pump.
    dispatcher_.PostAfter(options_.readyAfterSeconds.value_or(file.readyAfterSeconds),
                          [this, alive, values = std::move(file.values)]() mutable {
                              // The lambda is mutable so that it can move its captured values out,
                              // which makes it good for a single run.
                              if (auto live = alive.lock(); live && *live) Arrive(std::move(values));
                          });
}

void GameAnalyticsSimulator::PushRemoteConfigs(std::map<std::string, std::string, std::less<>> values) {
    std::weak_ptr<bool> alive = alive_;
    // Posted rather than applied at once, so listeners are never called from inside the caller's
    // own code. It works without Initialize, and whichever arrival runs last supplies the whole
    // set.
    dispatcher_.Post([this, alive, values = std::move(values)]() mutable {
        if (auto live = alive.lock(); live && *live) Arrive(std::move(values));
    });
}

void GameAnalyticsSimulator::Arrive(std::map<std::string, std::string, std::less<>> values) {
    // Values and flag are set before Raise, so a listener that reads the configuration at once
    // sees the new values. Keys absent from the new set are gone and read as the default again.
    values_ = std::move(values);
    ready_ = true;
    // values_ is sorted already, and a sorted JSON object takes each key without a search
    // through the ones before it.
    Record("remote_config", "ready",
           nlohmann::json(values_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Comes after Record, so the arrival stands in the outbox before anything the listeners send.
    remoteConfigsUpdated_.Raise();
}

std::string GameAnalyticsSimulator::GetRemoteConfigsValueAsString(std::string_view key,
                                                                  std::string_view defaultValue) const {
    if (!ready_) return std::string(defaultValue);
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = values_.find(key);
    // A key present with an empty value returns that empty value, not the default.
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

void GameAnalyticsSimulator::SendDesign(std::string_view eventId, std::optional<double> value) {
    Json parameters = Json::object();
    // Tests whether a value was given, not whether it is non-zero: 0 is recorded, while an event
    // without a value gets an empty object.
    if (value) parameters["value"] = *value;
    Record("design", eventId, Dump(parameters));
}

void GameAnalyticsSimulator::SendProgression(GAProgressionStatus status, std::string_view progression01,
                                             std::string_view progression02, std::string_view progression03,
                                             std::optional<int> score) {
    std::string id = EnumName(status);
    // Empty parts are left out of the id: Start with "world1", "" and "level3" gives
    // "Start:world1:level3". The JSON below keeps all three fields, so it still shows which part
    // was empty.
    for (std::string_view part : {progression01, progression02, progression03})
        if (!part.empty()) id.append(":").append(part);
    Json parameters = {{"status", EnumName(status)},
                       {"progression01", progression01},
                       {"progression02", progression02},
                       {"progression03", progression03}};
    // The key is present only when a score was given, so a score of 0 differs from none.
    if (score) parameters["score"] = *score;
    Record("progression", id, Dump(parameters));
}

void GameAnalyticsSimulator::SendAd(GAAdAction action, GAAdType adType, std::string_view network,
                                    std::string_view placement) {
    Json parameters = {
        {"action", EnumName(action)}, {"adType", EnumName(adType)}, {"network", network}, {"placement", placement}};
    // The record's name joins action and type, as in "Show:Interstitial"; network and placement
    // appear only in the JSON.
    Record("ad", EnumName(action) + ":" + EnumName(adType), Dump(parameters));
}

void GameAnalyticsSimulator::Record(std::string_view kind, std::string_view name, const std::string& parametersJson) {
    // Without an outbox the record is dropped, but the state changes in the calling methods still
    // happen.
    if (outbox_) outbox_->Append(kClientName, kind, name, parametersJson);
}

}  // namespace engine
