/*
 * Builds both events from the stored progress plus one: progress 4 sends "Gameplay:Level:5:Start"
 * and "Level5". A status other than Complete is worded "Start" in the design event, while the
 * progression event gets the status itself.
 */
#include "game/LevelAnalytics.h"

#include <string>

#include "common/UserPrefs.h"
#include "services/GAManager.h"

void LevelAnalytics::Send(engine::GAProgressionStatus status) {
    const std::string number = std::to_string(UserPrefs::LevelsPlayed() + 1);
    const std::string step = status == engine::GAProgressionStatus::Complete ? "Complete" : "Start";
    GAManager::Instance()->NewDesignEvent("Gameplay:Level:" + number + ":" + step);
    GAManager::GameAnalytics().NewProgressionEvent(status, "Levels", "Episode1", "Level" + number);
}
