/*
 * Formats a level's figures as one line of text, cut off at 159 characters if it were ever longer.
 */
#include "app/LevelReport.h"

#include <cstdio>

std::string LevelReport::Line() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "level %d: stages %d, kills %d, shattered %d, cash %d, %.2f game s, frame %llu", level, stages, kills,
                  shattered, cash, static_cast<double>(gameSeconds), static_cast<unsigned long long>(completedFrame));
    return buffer;
}
