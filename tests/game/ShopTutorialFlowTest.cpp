/*
 * Walks through the tutorial that brings the player to the shop for a free weapon, and the cases
 * where it is skipped or begun again. Loading the scene at progress 3 starts it, the tap on the
 * weapons button leads from the first step to the second, and the free button in the shop ends it.
 * The tests follow this through the hand icon, the overlay, the stored preferences and above all
 * the order and number of the tutorial events sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/MenuSceneFixture.h"
#include "platform/ui/Button.h"
#include "ui/ShopItem.h"
#include "ui/ShopTutorial.h"
#include "ui/UI_Shop.h"
#include "weapons/WeaponsManager.h"

namespace {

// From the start of the fourth level (progress 3): the hand at the weapons button, then the
// punch's free button in the shop.
class ShopTutorialFlowTest : public MenuSceneTest {
protected:
    // Keeps only tutorial events and cuts off the leading word, so "design
    // Gameplay:Tutorial:Start" becomes "Gameplay:Tutorial:Start". The order of sending is kept.
    std::vector<std::string> TutorialEvents() {
        std::vector<std::string> out;
        for (const std::string& e : Sent("design"))
            if (e.find("Gameplay:Tutorial:") != std::string::npos) out.push_back(e.substr(e.find(' ') + 1));
        return out;
    }
    // Gives null when the shop lists no punch, so the caller checks before using it.
    static ShopItem* Punch(UI_Shop& shop) {
        for (const auto& item : shop.items)
            if (item && item->type == WeaponType::Punch) return item.get();
        return nullptr;
    }
};

TEST_F(ShopTutorialFlowTest, TheHandLeadsToTheShopWhereThePunchIsFreeAndTheCompletionIsStored) {
    Load(3);
    ShopTutorial* tutorial = ShopTutorial::Instance;
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(ShopTutorial::isTutorialActive);
    h.StepSeconds(1.2f);  // step 1 shows a second later
    EXPECT_TRUE(tutorial->weaponHudHandIcon->activeSelf());
    EXPECT_TRUE(tutorial->tutorialOverlay->gameObject().activeSelf());
    Tap(*hud->weaponBtn);
    EXPECT_FALSE(tutorial->weaponHudHandIcon->activeSelf());
    UI_Shop* shop = Open<UI_Shop>();
    ASSERT_NE(shop, nullptr);
    ShopItem* punch = Punch(*shop);
    ASSERT_NE(punch, nullptr);
    EXPECT_TRUE(punch->tutorialObj->activeSelf());
    EXPECT_TRUE(punch->tutorialBuyBtn->gameObject().activeSelf());
    // The free button replaces the usual two, so the punch can be neither bought nor earned by an
    // ad during the tutorial.
    EXPECT_FALSE(punch->buyButton->gameObject().activeSelf());
    EXPECT_FALSE(punch->rAdButton->gameObject().activeSelf());
    for (const auto& item : shop->items)
        if (item->type != WeaponType::Punch) {
            EXPECT_FALSE(item->tutorialObj->activeSelf()) << "only the punch changes";
        }
    // Noted before the tap, so the test holds whatever balance the scene started with.
    const int cash = UserPrefs::totalCash();
    h.Step(4);  // the free button is lifted above the dimming
    Tap(*punch->tutorialBuyBtn);
    EXPECT_EQ(UserPrefs::totalCash(), cash) << "the punch costs nothing";
    EXPECT_TRUE(UserPrefs::Instance->IsUnlockedWeapon(WeaponType::Punch));
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "Punch");
    EXPECT_EQ(world().FindObjectOfType<WeaponsManager>()->currentWeapon, WeaponType::Punch);
    EXPECT_TRUE(UserPrefs::Instance->IsShopTutorialCompleted());
    EXPECT_FALSE(ShopTutorial::isTutorialActive);
    EXPECT_FALSE(tutorial->tutorialOverlay->gameObject().activeSelf());
    EXPECT_EQ(Open<UI_Shop>(), nullptr);
    // Step 2 starts before step 1 is reported complete, so the two overlap in the list. The
    // comparison is exact, and reordering those calls would break it.
    EXPECT_EQ(TutorialEvents(),
              (std::vector<std::string>{"Gameplay:Tutorial:Start", "Gameplay:Tutorial:Step:1:Start",
                                        "Gameplay:Tutorial:Step:2:Start", "Gameplay:Tutorial:Step:1:Complete",
                                        "Gameplay:Tutorial:Step:2:Complete", "Gameplay:Tutorial:Complete"}));
}

TEST_F(ShopTutorialFlowTest, APunchOwnedBeforeTheFourthLevelMeansNoTutorialAndSaysSoAtEachStart) {
    Prefs();
    // The punch has to be owned before the scene loads, because the need for the tutorial is
    // decided at the start of the level.
    UserPrefs::Instance->SetUnlockedWeapon(WeaponType::Punch);
    Load(3);
    EXPECT_FALSE(ShopTutorial::isTutorialActive);
    Tap(*hud->retryBtn);
    const auto events = TutorialEvents();
    // One comes from the load and one from the retry: each start of the level decides afresh.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Gameplay:Tutorial:NotRequired"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Gameplay:Tutorial:Start"), 0);
}

TEST_F(ShopTutorialFlowTest, RetryingTheFourthLevelDuringStepOneStartsStepOneAgain) {
    Load(3);
    h.StepSeconds(1.2f);
    ASSERT_TRUE(ShopTutorial::Instance->weaponHudHandIcon->activeSelf());
    ShopTutorial::Instance->weaponHudHandIcon->SetActive(false);  // so its return is seen
    // The dimming covers the retry button during the step; the level is made again all the same
    // (as after a relaunch at this progress).
    GameManager::Instance->ReloadLevel();
    h.StepSeconds(1.2f);
    // The first start came from the load and the second from the reload. A count of 1 would mean
    // the step was not begun again.
    const auto events = TutorialEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Gameplay:Tutorial:Step:1:Start"), 2);
    // The instance is asked for again and not kept from before the reload. The hand was hidden by
    // the test, so seeing it now proves that the step showed it anew.
    EXPECT_TRUE(ShopTutorial::Instance->weaponHudHandIcon->activeSelf());
}

}  // namespace
