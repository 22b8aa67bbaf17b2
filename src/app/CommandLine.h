#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/WeaponType.h"
#include "game/LevelName.h"

// The options of the ragrail executable. Parse never exits: it reports what was wrong and the
// caller prints the usage.
struct CommandLine {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    float seconds = 4.0f;
    bool secondsGiven = false;
    uint32_t seed = 1;
    bool help = false;

    // The game without a window: it plays levels (with autoplay) or runs `seconds` of the
    // gameplay scene untouched. Without it the game opens a window when it can.
    bool headless = false;
    bool autoplay = false;             // a scripted finger plays, headless or in the window
    bool heldDrag = false;             // window: a finger grabs a character and keeps the stick out
    bool checkFraming = false;         // headless autoplay: judge how every stop shows its stage
    int levels = 3;                    // levels autoplay completes before it stops (headless)
    std::optional<WeaponType> weapon;  // stored as the equipped weapon before the scene starts
    std::optional<LevelName> level;    // play starts at the first entry of the level list naming it
    bool watch = false;                // window: reload the level in play when its file changes
    std::string ads = "fill";          // the ad SDK simulators' fault profile (content/settings/ad_profiles.json)
    std::string region;                // the consent flow's region: gdpr, other, unknown ("" = settings file)
    std::string consent;               // the consent dialog answered beforehand: accept, decline ("" = asked)
    bool skipSplash = false;           // the gameplay scene at once, without the splash's start-up

    std::string error;  // empty when the options were good

    static constexpr int kMaxLevels = 10000;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();

private:
    void CheckCombination(const std::vector<std::string>& given);
};
