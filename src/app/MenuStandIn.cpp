#include "app/MenuStandIn.h"

#include "common/EventManager.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"

void MenuStandIn::OnEnable() { EventManager::OnLevelComplete.Subscribe(this, &MenuStandIn::LevelCompleted); }

void MenuStandIn::OnDisable() { EventManager::OnLevelComplete.Unsubscribe(this, &MenuStandIn::LevelCompleted); }

void MenuStandIn::Start() {
    if (GameManager::Instance) GameManager::Instance->StartLevel();
    else engine::Log::Error("MenuStandIn: the scene has no GameManager; no level starts");
}

void MenuStandIn::LevelCompleted() { Invoke(&MenuStandIn::LoadNextLevel, kNextLevelDelay); }

void MenuStandIn::LoadNextLevel() {
    if (GameManager::Instance) GameManager::Instance->LoadNextLevel();
    else engine::Log::Error("MenuStandIn: the GameManager is gone; the next level cannot load");
}
