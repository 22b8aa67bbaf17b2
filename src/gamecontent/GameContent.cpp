/*
 * Gathers the game's content registration into one call. RegisterGameContent registers the level
 * list, the chapters and the sequence checker itself, then hands the same registry to the
 * registrars for characters, game flow, ragdoll, sound, camera shake, weapons and cash. A new
 * group of content types has to be called from here to reach the app.
 */
#include "gamecontent/GameContent.h"

#include "game/ChaptersData.h"
#include "game/LevelsData.h"
#include "game/SequenceValidator.h"
#include "gamecontent/AudioContent.h"
#include "gamecontent/CameraShakeContent.h"
#include "gamecontent/CashContent.h"
#include "gamecontent/CharacterContent.h"
#include "gamecontent/CharacterCoreContent.h"
#include "gamecontent/GameFlowContent.h"
#include "gamecontent/WeaponsContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ragdoll/RagdollContent.h"

void RegisterGameContent(engine::ComponentRegistry& registry) {
    // The game's own registrars also guard themselves with separate module keys. A test that has
    // already registered, say, the weapons alone can still call this, and that part is skipped.
    if (!registry.BeginModule("game")) return;
    registry.RegisterRecord<LevelsData>("LevelsData").Field("levels", &LevelsData::levels);
    registry.RegisterRecord<LevelData>("LevelData").Field("name", &LevelData::name);
    registry.RegisterRecord<Chapter>("Chapter")
        .Field("icon", &Chapter::icon)
        .Field("chapterName", &Chapter::chapterName)
        .Field("levels", &Chapter::levels)
        .Field("weaponType", &Chapter::weaponType)
        .Field("levelToUnlock", &Chapter::levelToUnlock);
    registry.RegisterRecord<ChaptersData>("ChaptersData").Field("chapters", &ChaptersData::chapters);
    registry.RegisterComponent<SequenceValidator>("SequenceValidator")
        .Field("levelsData", &SequenceValidator::levelsData);
    RegisterCharacterCoreContent(registry);
    RegisterGameFlowContent(registry);
    engine::RegisterRagdollContent(registry);  // characters are templates over the ragdoll
    RegisterSoundContent(registry);
    RegisterCharacterContent(registry);
    RegisterCameraShakeContent(registry);
    RegisterWeaponsContent(registry);
    RegisterCashContent(registry);
}
