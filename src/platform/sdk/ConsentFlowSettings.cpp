/*
 * Turns a region word into the consent flow's geography and reads that word from a JSON settings
 * file, falling back to Other with a message when the file gives no usable word.
 */
#include "platform/sdk/ConsentFlowSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

// The match is exact and case-sensitive, so "GDPR" gives nullopt.
std::optional<MaxConsentFlowUserGeography> ConsentFlowSettings::ParseRegion(const std::string& name) {
    if (name == "gdpr") return MaxConsentFlowUserGeography::Gdpr;
    if (name == "other") return MaxConsentFlowUserGeography::Other;
    if (name == "unknown") return MaxConsentFlowUserGeography::Unknown;
    return std::nullopt;
}

// `error` is written only on the two fallback paths; on success it keeps whatever the caller had
// in it.
MaxConsentFlowUserGeography ConsentFlowSettings::DefaultRegion(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "consent settings " + file.string() + ": cannot be read; the region is \"other\"";
        return MaxConsentFlowUserGeography::Other;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value that fails is_object() below
    // instead of throwing; comments in the JSON are accepted.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false, true);
    std::optional<MaxConsentFlowUserGeography> region;
    // contains() has to come first, because operator[] on a const object requires the key to
    // exist.
    if (root.is_object() && root.contains("region") && root["region"].is_string())
        region = ParseRegion(root["region"].get<std::string>());
    if (!region) {
        error = "consent settings " + file.string() +
                ": \"region\" is not \"gdpr\", \"other\" or \"unknown\"; the region is \"other\"";
        return MaxConsentFlowUserGeography::Other;
    }
    return *region;
}

}  // namespace engine
