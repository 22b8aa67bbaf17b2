/*
 * Drives the weapon offer panel inside the loaded gameplay scene: which weapon it picks, and what
 * its close button and its rewarded-ad button do to ownership, the equipped weapon and the design
 * events. Each test loads the scene first, because UIManager and UserPrefs are reached through a
 * static Instance. It then opens the panel through the UI manager, without a tap. Weapons marked
 * as owned before that call narrow what the panel can choose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/MenuSceneFixture.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "ui/UI_OTO.h"
#include "weapons/WeaponsManager.h"

namespace {

// Owning this whole list leaves the panel nothing to offer, and owning it less one entry leaves
// that entry. A weapon the panel could offer that is absent here would break both of those tests.
const std::vector<WeaponType> kOffered{WeaponType::SpiderRope,  WeaponType::ElectricGun, WeaponType::Plunger,
                                       WeaponType::Punch,       WeaponType::SlimeGun,    WeaponType::Whip,
                                       WeaponType::FreezingHand};

class OfferTest : public MenuSceneTest {
protected:
    // Open skips objects already marked for destruction, so the result is null when the panel has
    // closed itself while loading.
    UI_OTO* Offer() {
        UIManager::Instance->LoadPannel(UiPannels::UI_OTO);
        return Open<UI_OTO>();
    }
    static void Own(WeaponType type) { UserPrefs::Instance->SetUnlockedWeapon(type); }
    static bool Owned(WeaponType type) { return UserPrefs::Instance->IsUnlockedWeapon(type); }
};

TEST_F(OfferTest, WithEveryOfferedWeaponOwnedThePanelOpensAndClosesInTheSameFrame) {
    Load(0);
    for (WeaponType type : kOffered) Own(type);
    h.StepSeconds(0.3f);
    Offer();
    // The count lags behind the object: it is 1 here, the panel is gone a frame later, and 0 comes
    // after the close lag.
    EXPECT_EQ(UIManager::Instance->uiOpenCount, 1) << "it said it opened";
    h.Step();
    EXPECT_EQ(Open<UI_OTO>(), nullptr) << "gone by the end of the frame";
    h.StepSeconds(0.3f);
    EXPECT_EQ(UIManager::Instance->uiOpenCount, 0) << "and that it closed";
}

TEST_F(OfferTest, TheOneWeaponLeftIsAlwaysTheOneOffered) {
    Load(0);
    for (WeaponType type : kOffered)
        if (type != WeaponType::Whip) Own(type);
    // A pick that ignored ownership could still hit Whip by luck. With seven equally likely
    // weapons, five seeds in a row would do so once in 7^5 = 16807 tries.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        engine::Random::InitState(seed);
        UI_OTO* offer = Offer();
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->selectedOffer);
        EXPECT_EQ(offer->selectedOffer->type, WeaponType::Whip);
        EXPECT_EQ(offer->title->text(), "Whip");
        EXPECT_EQ(offer->icon->text(), "\ue155");
        engine::Destroy(&offer->gameObject());
        h.Step();
    }
}

TEST_F(OfferTest, SkippingSaysSoAndChangesNothingElse) {
    Load(0);
    UI_OTO* offer = Offer();
    ASSERT_NE(offer, nullptr);
    h.Step();
    EXPECT_EQ(Sent("design").back(), "design Gameplay:OTO:Show");
    // Read before the tap, because the panel does not outlive it.
    const WeaponType offered = offer->selectedOffer->type;
    Tap(*offer->closeButton);
    EXPECT_EQ(Open<UI_OTO>(), nullptr);
    EXPECT_EQ(Sent("design").back(), "design Gameplay:OTO:Skip");
    EXPECT_FALSE(Owned(offered));
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "CandyRope");
}

TEST_F(OfferTest, AnAdWithoutARewardLeavesTheOfferOpenAndTheRewardEquipsTheWeapon) {
    Load(0);
    StartAds();
    max->rewardedReady = true;
    UI_OTO* offer = Offer();
    ASSERT_NE(offer, nullptr);
    h.Step();
    Tap(*offer->rAdSelectionButton);
    const auto sent = Sent("design");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "design MAX:rAd:Placement:OneTimeOffer"), sent.end());
    EXPECT_EQ(sent.back(), "design Gameplay:OTO:Click");
    EXPECT_EQ(max->Count("show rAd"), 1);
    // The ad is hidden with no reward event before it, as when a player leaves early.
    CloseRewarded();
    h.Step(3);
    ASSERT_NE(Open<UI_OTO>(), nullptr) << "no reward came: the offer stays";
    AdsManager::rewardUser.Raise(RewardsType::Cash);
    ASSERT_NE(Open<UI_OTO>(), nullptr) << "not this panel's reward";
    const WeaponType offered = offer->selectedOffer->type;
    max->rewardedReady = true;
    Tap(*offer->rAdSelectionButton);
    ASSERT_EQ(max->Count("show rAd"), 2);
    // The reward is raised without closing the ad, so the claim must not wait for the ad to be
    // hidden.
    EarnReward();
    h.Step();
    EXPECT_TRUE(Owned(offered));
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), engine::EnumName(offered));
    EXPECT_EQ(world().FindObjectOfType<WeaponsManager>()->currentWeapon, offered);
    EXPECT_EQ(Sent("design").back(), "design Gameplay:OTO:Claim");
    h.Step();
    EXPECT_EQ(Open<UI_OTO>(), nullptr);
}

}  // namespace
