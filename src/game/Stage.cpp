/*
 * Decides whether a stage is cleared, stopping at the first character found not dead.
 */
#include "game/Stage.h"

bool Stage::AllDead() const {
    for (const auto& states : characterStates)
        if (states && states->currentState != CharacterState::Dead) return false;
    return true;
}
