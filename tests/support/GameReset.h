#pragma once
#include "common/CashBalance.h"
#include "common/EventManager.h"
#include "common/RopeSelection.h"
#include "common/TutorialEvents.h"
#include "common/UserPrefs.h"
#include "platform/store/PlayerStore.h"

namespace game::test {

// The game's process-wide state back as a fresh install has it: an empty in-memory player store,
// the settings' in-memory defaults, every hub slot empty, no stick's rope remembered. A game test
// calls it when it starts and again when it ends, so no test sees another's leftovers.
inline void ResetGame() {
    engine::PlayerStore::Reset();
    UserPrefs::ResetInMemoryDefaults();
    EventManager::ClearAll();
    TutorialEvents::StartDragTutorial.Clear();
    TutorialEvents::StopTapTutorial.Clear();
    TutorialEvents::StopDragTutorial.Clear();
    CashBalance::Changed.Clear();
    RopeSelection::current = RopeType::None;
}

}  // namespace game::test
