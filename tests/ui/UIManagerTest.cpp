/*
 * Tests how the UI manager makes panels from templates and counts the open ones. Making a panel
 * and counting it are separate: LoadPannel adds a child, while the count moves only with the hub's
 * opened and closed events. A close takes effect after a delay, so those tests step frames before
 * they look at the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "support/GameFlowFixture.h"
#include "support/TempContent.h"
#include "ui/UIManager.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class UIManagerTest : public GameFlowTest {
protected:
    UIManagerTest() : manager(h.Create("Canvas")->AddComponent<UIManager>()) {
        content.Write("ui/UI_ShopPanel.json", R"({"name": "UI_ShopPanel", "transform": {"position": [0, 0, 3]}})");
    }
    static void Open() { EventManager::UIEvents::UI_Opened.Raise(); }
    static void Close() { EventManager::UIEvents::UI_Closed.Raise(); }

    TempContent content;
    UIManager* manager;
};

TEST_F(UIManagerTest, APanelIsMadeFromTheTemplateNamedAfterItAsAChildOfTheManager) {
    engine::GameObject* panel = manager->LoadPannel(UiPannels::UI_ShopPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name, "UI_ShopPanel");
    EXPECT_EQ(panel->transform().parent(), &manager->transform());
    EXPECT_FALSE(manager->IsUIOpen()) << "opening is the panel's own announcement";
    EXPECT_NE(manager->LoadPannel(UiPannels::UI_ShopPanel), panel) << "panels stack; no check of the count";
}

TEST_F(UIManagerTest, AMissingPanelTemplateIsNamedAndYieldsNone) {
    LogCapture log;
    EXPECT_EQ(manager->LoadPannel(UiPannels::UI_CashPanel), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"UIManager: no panel template named \"UI_CashPanel\""});
    EXPECT_EQ(manager->transform().childCount(), 0);
}

// The close is still pending at 0.2 s and done at 0.3 s, on either side of the 0.25 s delay. With
// the time scale at 0, a delay in game time would not end.
TEST_F(UIManagerTest, AClosedPanelStillCountsAsOpenForAQuarterSecondOfRealTime) {
    Open();
    EXPECT_TRUE(manager->IsUIOpen());
    engine::Time::SetTimeScale(0);  // a full-screen ad: real time goes on
    Close();
    h.StepSeconds(0.2f);
    EXPECT_TRUE(manager->IsUIOpen());
    h.StepSeconds(0.1f);
    EXPECT_FALSE(manager->IsUIOpen());
    engine::Time::SetTimeScale(1);
}

TEST_F(UIManagerTest, TheCountStaysWithinZeroAndAHundred) {
    for (int i = 0; i < 105; ++i) Open();
    // 105 opens less one close make 104, which is brought down to 100. Had the opens themselves
    // stopped at 100, the close would leave 99.
    Close();
    h.StepSeconds(0.3f);
    EXPECT_EQ(manager->uiOpenCount, 100);
    manager->uiOpenCount = 0;
    // From zero a close would give -1, and the count is held at 0.
    Close();
    h.StepSeconds(0.3f);
    EXPECT_EQ(manager->uiOpenCount, 0);
}

TEST_F(UIManagerTest, EnableWeaponBtnShowsTheHudButton) {
    engine::GameObject* button = h.Create("WeaponBtn");
    button->SetActive(false);
    manager->weaponBtn = button;
    manager->EnableWeaponBtn();
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(UIManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsCounting) {
    engine::Ref<engine::GameObject> second = h.Create("Canvas2");
    second->AddComponent<UIManager>();
    h.Step();
    EXPECT_FALSE(second) << "gone at the end of the frame";
    EXPECT_EQ(UIManager::Instance, manager);
    Open();
    // A second manager still subscribed would show up in the listener count below, even though the
    // first one's count is right.
    EXPECT_EQ(manager->uiOpenCount, 1);
    EXPECT_EQ(EventManager::UIEvents::UI_Opened.ListenerCount(), 1u);
}

}  // namespace
