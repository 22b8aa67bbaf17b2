#pragma once
#include "game/LevelsData.h"
#include "platform/content/AssetRef.h"
#include "platform/core/Component.h"

// Authoring aid: checks a level list for repeated entries and for level templates that exist
// but are not in the list. It only reports (through the log); it is never used in play.
class SequenceValidator : public engine::Behaviour {
public:
    engine::AssetRef<LevelsData> levelsData;

    // "Check Levels Sequence".
    void CheckLevels();
};
