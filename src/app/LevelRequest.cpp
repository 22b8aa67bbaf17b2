#include "app/LevelRequest.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "ui/UI_ChapterSelection.h"

void LevelRequest::Update() {
    for (UI_ChapterSelection* panel : world().FindObjectsOfType<UI_ChapterSelection>()) panel->ClosePanel();
    engine::Destroy(&gameObject());
}
