#pragma once
#include <cstdint>
#include <string>

// What one completed level came to in a headless run.
struct LevelReport {
    int level = 0;                // the number the player sees: progress + 1 when it started
    int stages = 0;               // stops with characters
    int kills = 0;                // characters that died while it was in play
    int shattered = 0;            // of them, ice statues broken (they pay nothing)
    int cash = 0;                 // the stored balance when it completed
    float gameSeconds = 0;        // from its start to OnLevelComplete
    uint64_t completedFrame = 0;  // Time::frameCount() at OnLevelComplete

    // "level 2: stages 2, kills 4, shattered 0, cash 80, 21.37 game s, frame 2841"
    std::string Line() const;
};
