/*
 * Gives content the names for the game manager, levels with their stages and spawn records, the
 * sky table, the splash bar and the tutorial panels. RegisterGameFlowContent passes its guard, has
 * the platform's types registered, and then runs three local helpers for records, flow components
 * and panels. The spawn records form a tree that a level template fills in: a Level has stages, a
 * Stage has spawn records, and a spawn record has props. SplashManager.h merely declares
 * engine::Image, so its full definition comes from the ui headers included here.
 */
#include "gamecontent/GameFlowContent.h"

#include "characters/BodyObjects.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PathAction.h"
#include "game/PlatformsMover.h"
#include "game/SkyboxData.h"
#include "game/SplashManager.h"
#include "game/Stage.h"
#include "platform/bindings/PlatformContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/CashManager.h"
#include "ui/ShopTutorial.h"
#include "ui/TutorialOnboarding.h"
#include "ui/UIManager.h"

namespace {

// The records run from the inside out: BodyObjects is the row type of props,
// CharacterInstantiationData is the row type of a stage's spawn list, and SkyBoxMapping is the row
// type of the sky table.
void RegisterRecords(engine::ComponentRegistry& r) {
    r.RegisterRecord<BodyObjects>("BodyObjects")
        .Field("bone", &BodyObjects::bone)
        .Field("obj", &BodyObjects::obj)
        .Field("objPos", &BodyObjects::objPos)
        .Field("objRot", &BodyObjects::objRot)
        .Field("objScale", &BodyObjects::objScale)
        .Field("isDetachable", &BodyObjects::isDetachable);
    r.RegisterRecord<CharacterInstantiationData>("CharacterInstantiationData")
        .Field("characterPrefab", &CharacterInstantiationData::characterPrefab)
        .Field("targetTransform", &CharacterInstantiationData::targetTransform)
        .Field("scale", &CharacterInstantiationData::scale)
        .Field("parent", &CharacterInstantiationData::parent)
        .Field("anim", &CharacterInstantiationData::anim)
        .Field("props", &CharacterInstantiationData::props);
    // Both lists are open to content because authored levels fill characterStates in the template,
    // while instantiated levels give characterInstantiationData and get their states as they
    // spawn.
    r.RegisterRecord<Stage>("Stage")
        .Field("characterStates", &Stage::characterStates)
        .Field("characterInstantiationData", &Stage::characterInstantiationData);
    // Row order matters when a type occurs twice, since SkyboxData::GetSkybox returns the material
    // of the earlier row.
    r.RegisterRecord<SkyBoxMapping>("SkyBoxMapping")
        .Field("skyBoxType", &SkyBoxMapping::skyBoxType)
        .Field("skyBoxMaterial", &SkyBoxMapping::skyBoxMaterial);
    r.RegisterRecord<SkyboxData>("SkyboxData").Field("skyboxDatas", &SkyboxData::skyboxDatas);
}

void RegisterFlow(engine::ComponentRegistry& r) {
    r.RegisterComponent<GameManager>("GameManager")
        .Field("player", &GameManager::player)
        .Field("allLevels", &GameManager::allLevels);
    // The stage number is a field like the rest, so a template can set where a level starts. The
    // sky is chosen by skyboxType and the table it refers to is named apart, under _skyboxData
    // with its underscore.
    r.RegisterComponent<Level>("Level")
        .Field("skyboxType", &Level::skyboxType)
        .Field("_skyboxData", &Level::_skyboxData)
        .Field("path", &Level::path)
        .Field("currentStageNum", &Level::currentStageNum)
        .Field("isInstantiatedLevel", &Level::isInstantiatedLevel)
        .Field("stages", &Level::stages)
        .Field("charactersParent", &Level::charactersParent);
    r.RegisterComponent<PlatformsMover>("PlatformsMover")
        .Field("path", &PlatformsMover::path)
        .Field("currPoint", &PlatformsMover::currPoint);
    r.RegisterComponent<PathAction>("PathAction")
        .Field("action", &PathAction::action)
        .Field("stage", &PathAction::stage);
    // Content sets the fill time but not the delay: kFillDelay is a compile-time constant and has
    // no key, as is kFrameRate.
    r.RegisterComponent<SplashManager>("SplashManager")
        .Field("filler", &SplashManager::filler)
        .Field("splashWaitTime", &SplashManager::splashWaitTime);
}

// The weaponBtn key appears on both UIManager and TutorialOnboarding, and ShopTutorial has
// weaponHudBtn. They are separate references, so replacing the button in a scene means updating
// each of them.
void RegisterPanels(engine::ComponentRegistry& r) {
    r.RegisterComponent<UIManager>("UIManager")
        .Field("weaponBtn", &UIManager::weaponBtn)
        .Field("cashManager", &UIManager::cashManager);
    r.RegisterComponent<ShopTutorial>("ShopTutorial")
        .Field("weaponHudBtn", &ShopTutorial::weaponHudBtn)
        .Field("weaponHudHandIcon", &ShopTutorial::weaponHudHandIcon)
        .Field("tutorialOverlay", &ShopTutorial::tutorialOverlay);
    r.RegisterComponent<TutorialOnboarding>("TutorialOnboarding")
        .Field("weaponBtn", &TutorialOnboarding::weaponBtn)
        .Field("tapIcon", &TutorialOnboarding::tapIcon)
        .Field("tapText", &TutorialOnboarding::tapText)
        .Field("dragIcon", &TutorialOnboarding::dragIcon)
        .Field("dragText", &TutorialOnboarding::dragText);
}

}  // namespace

void RegisterGameFlowContent(engine::ComponentRegistry& registry) {
    // Returning here on a repeat call also skips the platform registration below.
    if (!registry.BeginModule("gameflow")) return;
    // Levels and the gameplay scene name platform types too: sky materials, canvases, sources.
    engine::RegisterPlatformContent(registry);
    // Records go first, so Stage and the rows nested in it are already registered when
    // RegisterFlow reaches Level and its stages.
    RegisterRecords(registry);
    RegisterFlow(registry);
    RegisterPanels(registry);
}
