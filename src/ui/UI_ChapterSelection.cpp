/*
 * Drives the chapter panel's life from opening to the start of the level. Enabling it refreshes
 * the weapon entries, reports the opening and counts the panel as open; Start hides the cash
 * counter and scrolls the list. The level is started from OnDisable and not from the close button,
 * so every way of removing the panel leads there.
 */
#include "ui/UI_ChapterSelection.h"

#include <string>

#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/ScrollRect.h"
#include "services/GAManager.h"
#include "ui/CashManager.h"
#include "ui/ChapterItem.h"
#include "ui/ILevelFlow.h"
#include "ui/UIManager.h"

void UI_ChapterSelection::OnEnable() {
    SetTexts();
    UnlockGuns();
    Design("Open");
    // The pointer shows only before the first level is finished. The flag is cleared in the same
    // step, so opening the panel again does not bring it back.
    if (UserPrefs::Instance && UserPrefs::Instance->isChapterTutorial() && UserPrefs::LevelsPlayed() == 0) {
        if (pointer) pointer->SetActive(true);
        UserPrefs::Instance->SetisChapterTutorial(false);
    }
    if (closeBtn) closeBtn->onClick.AddListener(this, &UI_ChapterSelection::ClosePanel);
    EventManager::UIEvents::UI_Opened.Raise();
}

void UI_ChapterSelection::Start() {
    ShowCashCounter(false);
    if (!scroll) return;
    engine::ScrollRect* list = scroll.get();
    // Jumps to one end of the list and sweeps to the other in a quarter of a second, which shows
    // that there is more to scroll to.
    list->SetVerticalNormalizedPosition(0);
    engine::Tweens::To([list] { return list->verticalNormalizedPosition(); },
                       [list](float v) { list->SetVerticalNormalizedPosition(v); }, 1.0f, kScrollSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(&list->gameObject());
}

void UI_ChapterSelection::OnDisable() {
    if (closeBtn) closeBtn->onClick.RemoveListener(this, &UI_ChapterSelection::ClosePanel);
    Design("Close");
    ShowCashCounter(true);
    // Raised before the level starts below. UIManager still counts the panel for its close lag
    // after this.
    EventManager::UIEvents::UI_Closed.Raise();
    // A scene that is going away takes the panel with it; that starts nothing.
    const bool sceneStays = UIManager::Instance && !UIManager::Instance->gameObject().IsDestroyPending();
    // UIManager's object stands for the scene here: if it is missing or about to be destroyed, the
    // panel is only going down with it.
    if (sceneStays && ILevelFlow::Current) ILevelFlow::Current->StartLevel();
}

void UI_ChapterSelection::Design(const char* what) {
    // Each action is reported twice, in total and by level. With 3 levels played, opening sends
    // "Gameplay:ChapterSelection:Open" and "Gameplay:ChapterSelection:4:Open".
    GAManager::Instance()->NewDesignEvent(std::string("Gameplay:ChapterSelection:") + what);
    GAManager::Instance()->NewDesignEvent("Gameplay:ChapterSelection:" + std::to_string(UserPrefs::LevelsPlayed() + 1) +
                                          ":" + what);
}

void UI_ChapterSelection::ShowCashCounter(bool shown) {
    if (UIManager::Instance && UIManager::Instance->cashManager)
        UIManager::Instance->cashManager->gameObject().SetActive(shown);
}

void UI_ChapterSelection::SetTexts() {
    // Taken by reference, so the call works on the stored entries and not on copies.
    for (GunUnlockData& data : gunUnlockDatas) data.SetText();
}

void UI_ChapterSelection::UnlockGuns() {
    for (GunUnlockData& data : gunUnlockDatas) data.UnlockGuns();
}

void UI_ChapterSelection::ClearAdRequests() {
    for (ChapterItem* item : gameObject().GetComponentsInChildren<ChapterItem>()) item->_rAdRequested = false;
}

// Only removes the object; the rest of the closing is done in OnDisable as it goes.
void UI_ChapterSelection::ClosePanel() { engine::Destroy(&gameObject()); }
