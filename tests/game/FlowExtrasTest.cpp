/*
 * Covers three smaller parts of the game's flow, each with its own fixture: the splash screen's
 * bar, the test for a pointer over the UI, and the first step of the shop tutorial. The fixtures
 * build just the objects that part needs and wire its fields by hand, without loading a scene. The
 * tests then advance the harness clock and look at the state just before and just after a moment
 * at which something should change. The tutorial is also followed through the analytics events it
 * sends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Utility.h"
#include "common/WeaponType.h"
#include "game/SplashManager.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "support/GameFlowFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using Game::Scripts::Utilities::Utility;

namespace {

// --- the splash screen's bar ---

class SplashManagerTest : public GameFlowTest {
protected:
    SplashManagerTest() {
        // Cleared first, so that the 60 the test reads later can only have been set by the
        // SplashManager made below.
        engine::Application::SetTargetFrameRate(-1);
        Build([&] {
            splash = h.Create("Splash")->AddComponent<SplashManager>();
            splash->filler = h.Create("Bar")->AddComponent<engine::Image>();
            splash->splashWaitTime = 2;
        });
        splash->filler->SetFillAmount(0);
    }
    float Fill() const { return splash->filler->fillAmount(); }

    SplashManager* splash = nullptr;
};

TEST_F(SplashManagerTest, RegistersAndAsksForSixtyFramesASecond) {
    EXPECT_EQ(SplashManager::Instance, splash);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // Cleared again to show that the second manager sets the rate itself, before it gives way to
    // the registered one.
    engine::Application::SetTargetFrameRate(-1);
    // The Ref turns false once its object is destroyed, so it can still be tested after the step,
    // where a plain pointer would dangle.
    engine::Ref<engine::GameObject> second = h.Create("Splash2");
    second->AddComponent<SplashManager>();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60) << "a second one asks too, then goes";
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SplashManager::Instance, splash);
}

TEST_F(SplashManagerTest, LoadGameFillsTheBarAfterASecondOverTheWaitTime) {
    splash->LoadGame();
    // The fill runs from 1 s to 3 s: one second of waiting, then splashWaitTime of 2. The checks
    // fall at 0.95 s, at 1.95 s, where an even fill would be near 0.48, and at 3.05 s, just past
    // the end.
    h.StepSeconds(0.95f);
    EXPECT_EQ(Fill(), 0) << "waits a second first";
    h.StepSeconds(1.0f);
    EXPECT_GT(Fill(), 0.3f);
    EXPECT_LT(Fill(), 0.7f);
    h.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Fill(), 1);
}

TEST_F(SplashManagerTest, ASecondLoadGameStartsAnotherFillFromWhereTheBarIs) {
    // Starting half full makes a fill that went back to zero visible, since at 1.1 s it would have
    // run for a tenth of a second and stand far below 0.5.
    splash->filler->SetFillAmount(0.5f);
    splash->LoadGame();
    h.StepSeconds(1.1f);
    EXPECT_GE(Fill(), 0.5f);
    splash->LoadGame();
    // The second call comes at 1.1 s and needs 1 + 2 s, so its fill is over at 4.1 s; this steps
    // on to 4.6 s.
    h.StepSeconds(3.5f);
    EXPECT_FLOAT_EQ(Fill(), 1);
}

// --- the pointer over the UI ---

class PointerOverUITest : public GameFlowTest {
protected:
    // A touchable canvas with a 100 × 100 panel at its lower-left corner.
    void MakeUi() {
        pointer = &engine::ScriptedPointer::Install();
        h.Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* canvas = h.Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* panel = h.Create("Panel", &canvas->transform());
        auto* rect = panel->AddComponent<engine::RectNode>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({100, 100});
        image = panel->AddComponent<engine::Image>();
    }
    // The question is asked while the touch is still down. The release and the step after it end
    // that touch, so the next call begins with a fresh press.
    bool OverUiAt(engine::Vec2 at) {
        pointer->Press(at);
        h.Step();
        const bool over = Utility::IsPointerOverUI();
        pointer->Release();
        h.Step();
        return over;
    }

    engine::ScriptedPointer* pointer = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(PointerOverUITest, WithoutAnEventSystemNothingIsOverTheUI) { EXPECT_FALSE(Utility::IsPointerOverUI()); }

TEST_F(PointerOverUITest, ATouchOnAnElementThatTakesHitsIsOverTheUIAndOneOnTheSceneIsNot) {
    MakeUi();
    // The panel spans 0 to 100 on both axes, so the first point is inside it and the second is
    // over bare canvas, which does not count as UI.
    EXPECT_TRUE(OverUiAt({50, 50}));
    EXPECT_FALSE(OverUiAt({300, 300}));
    image->SetRaycastTarget(false);
    EXPECT_FALSE(OverUiAt({50, 50})) << "an element that takes no hits does not count";
}

// --- the shop tutorial's start ---

class ShopTutorialTest : public GameFlowTest {
protected:
    ShopTutorialTest() {
        prefs = Prefs();
        Build([&] {
            tutorial = h.Create("HUD")->AddComponent<ShopTutorial>();
            button = h.Create("WeaponBtn")->AddComponent<engine::Button>();
            hand = h.Create("Hand");
            overlay = h.Create("Overlay")->AddComponent<engine::Image>();
            tutorial->weaponHudBtn = button;
            tutorial->weaponHudHandIcon = hand;
            tutorial->tutorialOverlay = overlay;
        });
        // Both start hidden, so a test that finds them active knows that the tutorial showed them.
        hand->SetActive(false);
        overlay->gameObject().SetActive(false);
    }
    // Returns the tutorial's analytics events in the order sent, without the seven characters of
    // "design ": "design Gameplay:Tutorial:Start" becomes "Gameplay:Tutorial:Start".
    std::vector<std::string> Tutorial() {
        std::vector<std::string> out;
        for (const std::string& e : Sent("design"))
            if (e.starts_with("design Gameplay:Tutorial")) out.push_back(e.substr(7));
        return out;
    }

    UserPrefs* prefs = nullptr;
    ShopTutorial* tutorial = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* hand = nullptr;
    engine::Image* overlay = nullptr;
};

TEST_F(ShopTutorialTest, OnceCompletedItDoesNothing) {
    prefs->SetShopTutorialCompletion();
    tutorial->StartTutorial();
    h.StepSeconds(2);
    EXPECT_TRUE(Tutorial().empty());
    EXPECT_FALSE(ShopTutorial::isTutorialActive);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(ShopTutorialTest, WithThePunchAlreadyUnlockedItIsNotRequiredEachTime) {
    prefs->SetUnlockedWeapon(WeaponType::Punch);
    tutorial->StartTutorial();
    // The second call sends the event again because the first one left the completion flag unset;
    // a completed tutorial would send nothing, as the test above shows.
    tutorial->StartTutorial();
    EXPECT_EQ(Tutorial(), (std::vector<std::string>{"Gameplay:Tutorial:NotRequired", "Gameplay:Tutorial:NotRequired"}));
    EXPECT_FALSE(ShopTutorial::isTutorialActive);
    EXPECT_FALSE(prefs->IsShopTutorialCompleted()) << "not marked completed";
}

TEST_F(ShopTutorialTest, StepOnePointsAtTheWeaponButtonASecondLaterAndItsTapEndsTheStep) {
    tutorial->StartTutorial();
    EXPECT_TRUE(ShopTutorial::isTutorialActive);
    EXPECT_EQ(Tutorial(), (std::vector<std::string>{"Gameplay:Tutorial:Start", "Gameplay:Tutorial:Step:1:Start"}));
    engine::Time::SetTimeScale(0);  // the wait runs in real time
    // The two steps end at 0.9 s and 1.05 s, on either side of the one-second wait. With the time
    // scale at 0, a wait in game time would not end at all.
    h.StepSeconds(0.9f);
    EXPECT_FALSE(hand->activeSelf());
    h.StepSeconds(0.15f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_EQ(overlay->color().a, 0) << "the fade starts from clear";
    // This one listener belongs to the tutorial. It has to be gone after the tap, or a later tap
    // on the weapon button would end the step a second time.
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    h.Step(3);
    // The button is lifted by a canvas of its own with a high sorting order, and gets a raycaster
    // beside it to stay tappable there.
    auto* layer = button->gameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(button->gameObject().GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(layer->overrideSorting());
    EXPECT_EQ(layer->sortingOrder(), 1000);
    engine::Time::SetTimeScale(1);
    h.StepSeconds(1);
    EXPECT_NEAR(overlay->color().a, 0.85f, 1e-3f);

    button->Click();
    EXPECT_EQ(Tutorial().back(), "Gameplay:Tutorial:Step:1:Complete");
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    // The hand and the listener are checked right after the click, but the added components only
    // after a step, as destroyed objects last until the end of the frame.
    h.Step();
    EXPECT_EQ(button->gameObject().GetComponent<engine::Canvas>(), nullptr) << "the highlight is cleared";
    EXPECT_EQ(button->gameObject().GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(overlay->color().a, 0);
    h.StepSeconds(1.6f);
    // The overlay was back at 0 and now stands at 0.8, not at step one's 0.85, so this is a second
    // fade and not a remainder of the first.
    EXPECT_NEAR(overlay->color().a, 0.8f, 1e-3f);
    EXPECT_TRUE(ShopTutorial::isTutorialActive) << "the shop's step comes next";
}

}  // namespace
