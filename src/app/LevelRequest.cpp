#include "app/LevelRequest.h"

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "ui/UI_ChapterSelection.h"

// It lives through the splash: the first screen only appears with the gameplay scene. A game
// without a chapter panel starts its level by itself, so a level in play also ends the wait.
void LevelRequest::Update() {
    bool closed = false;
    for (UI_ChapterSelection* panel : world().FindObjectsOfType<UI_ChapterSelection>()) {
        panel->ClosePanel();
        closed = true;
    }
    if (closed || (GameManager::Instance && GameManager::Instance->currentLvl)) engine::Destroy(&gameObject());
}
