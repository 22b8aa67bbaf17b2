/*
 * Drives the weapon shop through the menu scene the way a player would, mostly by tapping its
 * buttons. Each test loads the scene, opens the shop with a chosen balance and then looks at which
 * button an item offers: buy, watch an ad or select. After the tap it checks the stored cash,
 * unlocks and equipped weapon, and in places the weapon in hand and the events sent. Whether the
 * shop is open is read by asking for its panel, which gives null once it has closed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/MenuSceneFixture.h"
#include "platform/ui/Button.h"
#include "ui/CashManager.h"
#include "ui/ShopItem.h"
#include "ui/UI_CashPanel.h"
#include "ui/UI_Shop.h"
#include "weapons/WeaponsManager.h"

namespace {

class ShopTest : public MenuSceneTest {
protected:
    // Stores the balance and refreshes the cash display before the tap, so the shop opens with
    // that amount in place. The result is null if the shop did not open, hence the checks after
    // most calls.
    UI_Shop* OpenShop(int cash) {
        UserPrefs::SettotalCash(cash);
        CashManager::Instance->UpdateCash();
        Tap(*hud->weaponBtn);
        return Open<UI_Shop>();
    }
    // Skips empty entries and returns null when the shop has no item of that type.
    static ShopItem* Item(UI_Shop& shop, WeaponType type) {
        for (const auto& item : shop.items)
            if (item && item->type == type) return item.get();
        return nullptr;
    }
    // Reads the object's own active flag, so a button counts as shown even if a parent is switched
    // off.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
};

TEST_F(ShopTest, EveryWeaponIsListedWithItsNameAndPriceAndTheEquippedOneIsTagged) {
    // Progress 2 is one short of the level at which the shop tutorial starts, so the items appear
    // in their normal state.
    Load(2);
    UI_Shop* shop = OpenShop(0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->items.size(), 8u);
    EXPECT_EQ(Sent("design").back(), "design Gameplay:Shop:Open");
    ShopItem* candy = Item(*shop, WeaponType::CandyRope);
    EXPECT_EQ(candy->title->text(), "CandyRope");
    EXPECT_TRUE(Shown(candy->selectedTag));
    EXPECT_FALSE(Shown(candy->selectButton)) << "the weapon in hand cannot be selected again";
    ShopItem* whip = Item(*shop, WeaponType::Whip);
    EXPECT_EQ(whip->priceTxt->text(), std::to_string(whip->price));
    EXPECT_TRUE(Shown(whip->lockedLabel));
}

// The edge case of affording: 300 in hand for a price of 300 still counts as enough, and the
// purchase takes the balance to exactly 0.
TEST_F(ShopTest, WithTheBalanceEqualToThePriceTheBuyButtonShowsAndBuyingLeavesNothing) {
    Load(2);
    UI_Shop* shop = OpenShop(300);
    ASSERT_NE(shop, nullptr);
    ShopItem* spider = Item(*shop, WeaponType::SpiderRope);
    ASSERT_EQ(spider->price, 300);
    EXPECT_TRUE(Shown(spider->buyButton));
    EXPECT_FALSE(Shown(spider->rAdButton));
    // The result is dropped on purpose, so that the later call is about the sounds of the purchase
    // and not those of opening the shop.
    NewClips();
    Tap(*spider->buyButton);
    EXPECT_EQ(UserPrefs::totalCash(), 0);
    EXPECT_TRUE(UserPrefs::Instance->IsUnlockedWeapon(WeaponType::SpiderRope));
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "SpiderRope");
    EXPECT_EQ(world().FindObjectOfType<WeaponsManager>()->currentWeapon, WeaponType::SpiderRope);
    EXPECT_EQ(Open<UI_Shop>(), nullptr) << "buying closes the shop";
    const auto clips = NewClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "UI_CashSpend"), clips.end());
    EXPECT_EQ(Sent("design").back(), "design Gameplay:Shop:Close");
}

TEST_F(ShopTest, OneBelowThePriceTheAdButtonShowsAndAPurchaseOpensTheCashPanelOverTheShop) {
    Load(2);
    UI_Shop* shop = OpenShop(299);
    ASSERT_NE(shop, nullptr);
    ShopItem* spider = Item(*shop, WeaponType::SpiderRope);
    EXPECT_FALSE(Shown(spider->buyButton));
    EXPECT_TRUE(Shown(spider->rAdButton));
    // Called directly because the buy button is hidden at 299. The purchase must be refused with
    // the balance untouched, and the cash panel comes up while the shop stays open.
    spider->Purchase();
    h.Step();
    EXPECT_NE(Open<UI_CashPanel>(), nullptr);
    EXPECT_NE(Open<UI_Shop>(), nullptr);
    EXPECT_EQ(UserPrefs::totalCash(), 299);
}

// The ad has to be ready before the tap. Unlocking waits for the reward itself: the tap alone
// sends the click event and shows one ad.
TEST_F(ShopTest, TheAdButtonUnlocksAndEquipsTheWeaponWhenTheRewardComes) {
    Load(2);
    StartAds();
    max->rewardedReady = true;
    UI_Shop* shop = OpenShop(0);
    ASSERT_NE(shop, nullptr);
    ShopItem* whip = Item(*shop, WeaponType::Whip);
    Tap(*whip->rAdButton);
    EXPECT_TRUE(SentInOrder("Gameplay:Shop:Whip:Click", "MAX:rAd:Placement:ShopWeapon"));
    EXPECT_EQ(max->Count("show rAd"), 1);
    // A reward of another kind arriving in the meantime must not be taken for the weapon's.
    AdsManager::rewardUser.Raise(RewardsType::Cash);
    EXPECT_FALSE(UserPrefs::Instance->IsUnlockedWeapon(WeaponType::Whip));
    EarnReward();
    h.Step();
    EXPECT_TRUE(UserPrefs::Instance->IsUnlockedWeapon(WeaponType::Whip));
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "Whip");
    const auto sent = Sent("design");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "design Gameplay:Shop:Whip:Claim"), sent.end());
    h.Step();
    EXPECT_EQ(Open<UI_Shop>(), nullptr);
}

// The reward is raised with no ad button tapped first, so there is no item to give it to. The shop
// logs one warning, stays open and leaves the equipped weapon alone.
TEST_F(ShopTest, AWeaponRewardWithNoAdAskedForInThisShopIsIgnoredWithOneLine) {
    Load(2);
    UI_Shop* shop = OpenShop(0);
    ASSERT_NE(shop, nullptr);
    engine::LogCapture log;
    AdsManager::rewardUser.Raise(RewardsType::Weapon);
    EXPECT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(Open<UI_Shop>(), nullptr);
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "CandyRope");
}

TEST_F(ShopTest, SelectingAnOwnedWeaponEquipsItAndTheCrossClosesWithoutChange) {
    Load(2);
    UserPrefs::Instance->SetUnlockedWeapon(WeaponType::Plunger);
    UI_Shop* shop = OpenShop(0);
    ASSERT_NE(shop, nullptr);
    Tap(*shop->crossBtn);
    EXPECT_EQ(Open<UI_Shop>(), nullptr);
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "CandyRope");
    h.StepSeconds(0.3f);
    // The shop closed above is done with, so the pointer is taken anew and the item is looked up
    // in the reopened one.
    shop = OpenShop(0);
    ShopItem* plunger = Item(*shop, WeaponType::Plunger);
    EXPECT_TRUE(Shown(plunger->selectButton));
    Tap(*plunger->selectButton);
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "Plunger");
    EXPECT_EQ(world().FindObjectOfType<WeaponsManager>()->currentWeapon, WeaponType::Plunger);
}

}  // namespace
