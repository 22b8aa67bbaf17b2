/*
 * Turns a JSON file of named ad profiles into settings for the simulated ad SDKs, and rolls the
 * faults of a flaky profile. Loading starts from the struct's initial values, lays the file's
 * "defaults" over them and then the named profile, so each layer needs to hold only the fields it
 * changes. The helpers return false with a fragment of text, which the loader completes with the
 * file and profile. The dice are separate: load and show draws advance one shared state, so the
 * order of calls decides the outcomes for a given seed.
 */
#include "platform/sdk/AdFaultProfile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/sdk/FirebaseClient.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

bool ReadRoot(const std::filesystem::path& file, json& root, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "ad profiles " + file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The flags make bad JSON come back as a discarded value instead of an exception, and let the
    // file contain comments.
    root = json::parse(text.str(), nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        error = "ad profiles " + file.string() + ": not a JSON object";
        return false;
    }
    return true;
}

// An absent key counts as success and leaves out untouched, which is what lets a lower layer's
// value show through. An integer field refuses 2.0, while a floating-point field accepts 2 but
// refuses any negative number.
template <class T>
bool Take(const json& fields, const char* key, T& out, std::string& problem) {
    auto it = fields.find(key);
    if (it == fields.end()) return true;
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>) fits = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>) fits = it->is_string();
    else if constexpr (std::is_integral_v<T>) fits = it->is_number_integer();
    else fits = it->is_number() && it->template get<double>() >= 0;
    if (!fits) {
        problem = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
    out = it->template get<T>();
    return true;
}

// A status Firebase does not have would run as some other failure than the one asked for.
bool KnownStatus(const AdFaultProfile& p, std::string& problem) {
    if (EnumParse<FirebaseDependencyStatus>(p.firebaseDependencies)) return true;
    std::string known;
    for (FirebaseDependencyStatus status : EnumValues<FirebaseDependencyStatus>())
        known += (known.empty() ? "" : ", ") + EnumName(status);
    problem = "\"firebaseDependencies\" is \"" + p.firebaseDependencies + "\", not one of " + known;
    return false;
}

bool Apply(const json& fields, AdFaultProfile& p, std::string& problem) {
    if (!fields.is_object()) {
        problem = "is not an object";
        return false;
    }
    static const char* const known[] = {
        "networkReachable", "initReports",         "initSeconds",          "loadSeconds",        "fills",
        "showFails",        "adSeconds",           "viewerClosesAfter",    "viewerClosesEarly",  "revenueUsd",
        "appOpenMicros",    "solarEngineInitCode", "firebaseDependencies", "firebaseCheckFails", "flaky"};
    // Names are checked before any field is written, so a misspelt key is reported instead of
    // being silently ignored.
    for (const auto& [key, value] : fields.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) {
            problem = "unknown field \"" + key + "\"";
            return false;
        }
    }
    // The chain stops at the first failure, with earlier fields already written to p. The status
    // check must follow the Take that fills it.
    return Take(fields, "networkReachable", p.networkReachable, problem) &&
           Take(fields, "initReports", p.initReports, problem) && Take(fields, "initSeconds", p.initSeconds, problem) &&
           Take(fields, "loadSeconds", p.loadSeconds, problem) && Take(fields, "fills", p.fills, problem) &&
           Take(fields, "showFails", p.showFails, problem) && Take(fields, "adSeconds", p.adSeconds, problem) &&
           Take(fields, "viewerClosesAfter", p.viewerClosesAfter, problem) &&
           Take(fields, "viewerClosesEarly", p.viewerClosesEarly, problem) &&
           Take(fields, "revenueUsd", p.revenueUsd, problem) &&
           Take(fields, "appOpenMicros", p.appOpenMicros, problem) &&
           Take(fields, "solarEngineInitCode", p.solarEngineInitCode, problem) &&
           Take(fields, "firebaseDependencies", p.firebaseDependencies, problem) && KnownStatus(p, problem) &&
           Take(fields, "firebaseCheckFails", p.firebaseCheckFails, problem) && Take(fields, "flaky", p.flaky, problem);
}

}  // namespace

// An empty list can also mean a file with no profiles; error is written only when reading fails.
std::vector<std::string> AdFaultProfile::Names(const std::filesystem::path& file, std::string& error) {
    std::vector<std::string> names;
    json root;
    if (!ReadRoot(file, root, error)) return names;
    for (const auto& [key, value] : root.items())
        if (key != "defaults") names.push_back(key);
    return names;
}

std::optional<AdFaultProfile> AdFaultProfile::Load(const std::filesystem::path& file, const std::string& name,
                                                   std::string& error) {
    json root;
    if (!ReadRoot(file, root, error)) return std::nullopt;
    // "defaults" is a layer, not a profile, so asking for it by name is refused like a missing
    // one.
    if (name == "defaults" || !root.contains(name)) {
        std::string offered;
        for (const std::string& n : Names(file, error)) offered += (offered.empty() ? "" : ", ") + n;
        error = "ad profiles " + file.string() + ": no profile \"" + name + "\" (there are: " + offered + ")";
        return std::nullopt;
    }
    AdFaultProfile profile;
    profile.name = name;
    std::string problem;
    if (root.contains("defaults") && !Apply(root["defaults"], profile, problem)) {
        error = "ad profiles " + file.string() + ": \"defaults\" " + problem;
        return std::nullopt;
    }
    if (!Apply(root[name], profile, problem)) {
        error = "ad profiles " + file.string() + ": profile \"" + name + "\" " + problem;
        return std::nullopt;
    }
    return profile;
}

// A xorshift step: a zero state would stay zero for ever, which the constructor prevents by
// replacing a zero seed. From state 1 the steps give 8193, 8193 and 270369.
uint32_t AdFaultDice::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// One draw in four gives no fill, one is slow and two fill. With seed 1 the first draw is 270369,
// remainder 1, so the load is slow.
AdFaultDice::Load AdFaultDice::NextLoad() {
    switch (Next() % 4) {
        case 0: return Load::NoFill;
        case 1: return Load::Slow;
        default: return Load::Fills;
    }
}

AdFaultDice::Show AdFaultDice::NextShow() {
    switch (Next() % 4) {
        case 0: return Show::FailsToShow;
        case 1: return Show::ClosedEarly;
        default: return Show::Shows;
    }
}

}  // namespace engine
