/*
 * Describes the game's records and components to a content registry, tying text names to C++
 * members. It registers the level and chapter types itself, then passes the same registry to the
 * registration function of each other area.
 */
#include "game/GameContent.h"

#include "audio/AudioContent.h"
#include "characters/CharacterContent.h"
#include "characters/CharacterCoreContent.h"
#include "game/ChaptersData.h"
#include "game/GameFlowContent.h"
#include "game/LevelsData.h"
#include "game/SequenceValidator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ragdoll/RagdollContent.h"
#include "ui/CashContent.h"
#include "weapons/CameraShakeContent.h"
#include "weapons/WeaponsContent.h"

void RegisterGameContent(engine::ComponentRegistry& registry) {
    // When the registry declines the module, nothing below runs, the nested registrations
    // included.
    if (!registry.BeginModule("game")) return;
    registry.RegisterRecord<LevelsData>("LevelsData").Field("levels", &LevelsData::levels);
    registry.RegisterRecord<LevelData>("LevelData").Field("name", &LevelData::name);
    // The quoted names are independent of the C++ members: renaming a member leaves the content
    // name as it was, and a new member needs its own Field entry.
    registry.RegisterRecord<Chapter>("Chapter")
        .Field("icon", &Chapter::icon)
        .Field("chapterName", &Chapter::chapterName)
        .Field("levels", &Chapter::levels)
        .Field("weaponType", &Chapter::weaponType)
        .Field("levelToUnlock", &Chapter::levelToUnlock);
    registry.RegisterRecord<ChaptersData>("ChaptersData").Field("chapters", &ChaptersData::chapters);
    registry.RegisterComponent<SequenceValidator>("SequenceValidator").Field("levelsData", &SequenceValidator::levelsData);
    RegisterCharacterCoreContent(registry);
    RegisterGameFlowContent(registry);
    engine::RegisterRagdollContent(registry);  // characters are templates over the ragdoll
    RegisterSoundContent(registry);
    RegisterCharacterContent(registry);
    RegisterCameraShakeContent(registry);
    RegisterWeaponsContent(registry);
    RegisterCashContent(registry);
}
