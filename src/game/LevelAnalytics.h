#pragma once
#include "platform/sdk/GameAnalyticsClient.h"

// The pair of analytics events that open and close a level: the design event
// "Gameplay:Level:{n}:Start" or ":Complete" and the progression event "Levels" / "Episode1" /
// "Level{n}", n being the shown level number (progress + 1, never wrapped).
class LevelAnalytics {
public:
    LevelAnalytics() = delete;

    static void Send(engine::GAProgressionStatus status);  // Start or Complete
};
