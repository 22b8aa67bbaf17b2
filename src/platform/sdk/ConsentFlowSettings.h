#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdk/MaxMediationClient.h"

namespace engine {

// How the simulated mediation SDK's consent flow behaves for a run: where the user is (the
// region's default comes from content/settings/consent.json, "region": "gdpr" | "other" |
// "unknown"), an answer given beforehand for runs without a person (headless --consent), and the
// file in the data directory where the SDK keeps the user's choice.
struct ConsentFlowSettings {
    static constexpr const char* kFileName = "consent.json";
    static constexpr const char* kStoreFileName = "max_consent.json";

    MaxConsentFlowUserGeography region = MaxConsentFlowUserGeography::Other;
    std::optional<bool> answer;       // accept (true) or decline, without the dialog
    std::filesystem::path storeFile;  // empty: the choice lives only as long as the SDK

    static std::optional<MaxConsentFlowUserGeography> ParseRegion(const std::string& name);
    // The settings file's region; a missing or bad file says so in `error` and gives Other.
    static MaxConsentFlowUserGeography DefaultRegion(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
