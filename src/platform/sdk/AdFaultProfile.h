#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the simulated ad SDKs behave for a run: what loads, how long things take, what fails and
// what the simulated viewer does in an ad. Read by name from a settings file
// (content/settings/ad_profiles.json): each profile changes the file's "defaults".
struct AdFaultProfile {
    std::string name = "fill";
    bool networkReachable = true;                    // false: the platform reports no network
    bool initReports = true;                         // false: the SDKs never report that they have started
    double initSeconds = 1.0;                        // real seconds
    double loadSeconds = 1.5;                        // from a load to its outcome
    bool fills = true;                               // false: every load ends without an ad
    bool showFails = false;                          // every show fails to display
    double adSeconds = 5.0;                          // a full-screen ad's count-down
    double viewerClosesAfter = 1.0;                  // the simulated viewer's close, after the count-down
    bool viewerClosesEarly = false;                  // a rewarded ad is closed half-way, before its reward
    double revenueUsd = 0.002;                       // per MAX impression
    int64_t appOpenMicros = 1500;                    // per app-open impression
    int solarEngineInitCode = 0;                     // SolarEngine's start-up result (0: success)
    std::string firebaseDependencies = "Available";  // what Firebase's dependency check reports
    bool firebaseCheckFails = false;                 // Firebase's dependency check cannot be started
    bool flaky = false;                              // each load and show picks a fault at random

    static constexpr const char* kFileName = "ad_profiles.json";

    // The profiles a file offers, in its order (without "defaults").
    static std::vector<std::string> Names(const std::filesystem::path& file, std::string& error);
    // The named profile of the file; none, with `error` naming the file and what is wrong, when the
    // file cannot be read, is not an object of objects, has no such profile, a field of the wrong
    // type or a Firebase dependency status that does not exist.
    static std::optional<AdFaultProfile> Load(const std::filesystem::path& file, const std::string& name,
                                              std::string& error);
};

// What a flaky profile decides for one load or one show, from a seeded generator of its own so
// that the game's random numbers are not disturbed.
class AdFaultDice {
public:
    enum class Load { Fills, NoFill, Slow };
    enum class Show { Shows, FailsToShow, ClosedEarly };

    explicit AdFaultDice(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    Load NextLoad();
    Show NextShow();

private:
    uint32_t Next();
    uint32_t state_;
};

}  // namespace engine
