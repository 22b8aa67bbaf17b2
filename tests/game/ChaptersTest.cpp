/*
 * Drives the chapter selection panel inside a menu scene and checks how chapters are unlocked,
 * picked and applied to the level. A test loads the scene at a chosen progress, steps time until
 * the panel is open, and taps its cards or close button. Results are then read from the game's
 * singletons, the saved preferences, the analytics lines sent and the clips played. An unlocked
 * card picks its weapon and starts or restarts the level, while a locked one asks for a rewarded
 * ad whose reward arrives later as an event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/Level.h"
#include "game/MenuSceneFixture.h"
#include "platform/ui/Button.h"
#include "ui/CashManager.h"
#include "ui/ChapterItem.h"
#include "ui/UI_ChapterSelection.h"
#include "weapons/WeaponsManager.h"

namespace {

class ChaptersTest : public MenuSceneTest {
protected:
    // Set in the constructor so that it already holds when SetUp or a Load runs; these tests need
    // the panel left open.
    ChaptersTest() { closeChapters = false; }

    // Loads the scene at the given progress and allows 0.3 seconds for the panel to open. The
    // result is null if it did not, so callers assert on it before use.
    UI_ChapterSelection* First(int progress) {
        Load(progress);
        h.StepSeconds(0.3f);
        return Open<UI_ChapterSelection>();
    }
    // Finds the card of a weapon among the panel's children. It returns null when there is none,
    // and callers use the result unchecked, so ask only for types the panel shows.
    ChapterItem* Entry(UI_ChapterSelection& panel, WeaponType type) {
        for (ChapterItem* item : panel.gameObject().GetComponentsInChildren<ChapterItem>())
            if (item->type == type) return item;
        return nullptr;
    }
    static bool Unlocked(WeaponType type) { return UserPrefs::Instance->IsUnlockedWeapon(type); }
    // Compares whole lines, so the "design " prefix has to be part of the expected text.
    static bool Has(const std::vector<std::string>& sent, const std::string& e) {
        return std::find(sent.begin(), sent.end(), e) != sent.end();
    }
};

TEST_F(ChaptersTest, TheFirstScreenHoldsPlayUntilAChapterIsPickedAndHidesTheBalance) {
    UI_ChapterSelection* panel = First(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(GameManager::Instance->currentLvl) << "no level behind the first screen";
    EXPECT_FALSE(CashManager::Instance->gameObject().activeSelf()) << "the cash counter is hidden";
    // This is a copy from before the tap; the Close event further down needs a fresh call to Sent.
    const auto sent = Sent("design");
    EXPECT_TRUE(Has(sent, "design Gameplay:ChapterSelection:Open"));
    EXPECT_TRUE(Has(sent, "design Gameplay:ChapterSelection:1:Open"));
    ASSERT_GE(panel->gunUnlockDatas.size(), 2u);
    EXPECT_EQ(panel->gunUnlockDatas[1].weaponType, WeaponType::SpiderRope);
    // The label carries a leading space, and its 3 agrees with the progress at which SpiderRope
    // unlocks in the table below.
    EXPECT_EQ(panel->gunUnlockDatas[1].textContainer->text(), " LVL 3");
    Tap(*Entry(*panel, WeaponType::CandyRope)->button);
    EXPECT_EQ(Open<UI_ChapterSelection>(), nullptr);
    EXPECT_TRUE(GameManager::Instance->currentLvl) << "picking starts the level";
    EXPECT_TRUE(CashManager::Instance->gameObject().activeSelf());
    EXPECT_TRUE(Has(Sent("design"), "design Gameplay:ChapterSelection:1:Close"));
}

// Leaving without a pick must not strand the player on a screen with no level behind it.
TEST_F(ChaptersTest, TheCloseButtonStartsTheLevelToo) {
    UI_ChapterSelection* panel = First(0);
    ASSERT_NE(panel, nullptr);
    Tap(*panel->closeBtn);
    EXPECT_EQ(Open<UI_ChapterSelection>(), nullptr);
    EXPECT_TRUE(GameManager::Instance->currentLvl);
}

TEST_F(ChaptersTest, TheHandHintShowsOnlyAtTheFirstOpeningOfAnInstall) {
    UI_ChapterSelection* panel = First(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->pointer->activeSelf());
    Tap(*panel->closeBtn);
    h.StepSeconds(0.3f);
    Tap(*hud->settingsBtn);  // any panel, then the chapters again from code as the HUD would
    UIManager::Instance->LoadPannel(UiPannels::UI_ChapterSelection);
    h.Step();
    UI_ChapterSelection* again = Open<UI_ChapterSelection>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->pointer->activeSelf()) << "progress is still 0, but the hint was shown";
}

struct UnlockCase {
    int progress;
    WeaponType weapon;
    bool unlocked;
};

// ChaptersTest already derives from the test base, so only the parameter interface is added here.
class ChapterUnlockTest : public ChaptersTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ChapterUnlockTest, ProgressUnlocksAtTheAuthoredLevel) {
    UI_ChapterSelection* panel = First(GetParam().progress);
    ASSERT_NE(panel, nullptr);
    // The saved unlock and the label on the card are checked together, as they could drift apart.
    EXPECT_EQ(Unlocked(GetParam().weapon), GetParam().unlocked);
    EXPECT_EQ(Entry(*panel, GetParam().weapon)->lockedLabel->activeSelf(), !GetParam().unlocked);
}

// SpiderRope is tried at 2 and 3 and Plunger at 8 and 9, one step either side of the level that
// unlocks them; CandyRope is open from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterUnlockTest,
    ::testing::Values(UnlockCase{0, WeaponType::CandyRope, true}, UnlockCase{0, WeaponType::SpiderRope, false},
                      UnlockCase{2, WeaponType::SpiderRope, false}, UnlockCase{3, WeaponType::SpiderRope, true},
                      UnlockCase{8, WeaponType::Plunger, false}, UnlockCase{9, WeaponType::Plunger, true}));

TEST_F(ChaptersTest, TheComingSoonCardDoesNothing) {
    UI_ChapterSelection* panel = First(0);
    ASSERT_NE(panel, nullptr);
    const size_t before = Sent("design").size();
    // The card without a weapon carries the type None.
    Tap(*Entry(*panel, WeaponType::None)->button);
    EXPECT_NE(Open<UI_ChapterSelection>(), nullptr);
    EXPECT_EQ(Sent("design").size(), before) << "no event";
}

TEST_F(ChaptersTest, PickingAnotherChapterInPlayRestartsTheLevelWithIt) {
    // Progress 3 has SpiderRope unlocked, so tapping it later picks it and does not ask for an ad.
    Load(3);
    h.StepSeconds(0.3f);
    Tap(*Entry(*Open<UI_ChapterSelection>(), WeaponType::CandyRope)->button);
    h.StepSeconds(2);
    // The Ref turns null when the level is destroyed, which shows below that the level was
    // replaced and not reused. The name is copied because the old object will be gone by then.
    const engine::Ref<Level> first = GameManager::Instance->currentLvl.get();
    const std::string name = first->gameObject().name;
    UIManager::Instance->LoadPannel(UiPannels::UI_ChapterSelection);
    h.StepSeconds(0.3f);
    Tap(*Entry(*Open<UI_ChapterSelection>(), WeaponType::SpiderRope)->button);
    EXPECT_EQ(UserPrefs::Instance->GetEquippedWeapon(), "SpiderRope");
    EXPECT_EQ(world().FindObjectOfType<WeaponsManager>()->currentWeapon, WeaponType::SpiderRope) << "in hand";
    // The weapon changes at once, but the old level is only checked as gone after another step.
    h.Step();
    EXPECT_FALSE(first) << "the level was made again from its start";
    ASSERT_TRUE(GameManager::Instance->currentLvl);
    EXPECT_EQ(GameManager::Instance->currentLvl->gameObject().name, name) << "the same level";
    // Restarting does not count as finishing a level.
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 3);
}

TEST_F(ChaptersTest, AChapterUnlockRewardUnlocksOnlyTheEntryWhoseAdWasAskedForLast) {
    UI_ChapterSelection* panel = First(0);
    ASSERT_NE(panel, nullptr);
    // The scene is given an ads manager by hand for this test.
    h.Create("Ads")->AddComponent<AdsManager>();
    ChapterItem* spider = Entry(*panel, WeaponType::SpiderRope);
    ChapterItem* electric = Entry(*panel, WeaponType::ElectricGun);
    ChapterItem* plunger = Entry(*panel, WeaponType::Plunger);
    // At progress 0 both cards are locked, so each tap asks for an ad, and the second request
    // replaces the first.
    Tap(*spider->button);
    EXPECT_TRUE(Has(Sent("design"), "design Gameplay:ChapterSelection:Unlock:SpiderRope:Click"));
    Tap(*electric->button);  // the first ad brought nothing; the player tries another
    AdsManager::rewardUser.Raise(RewardsType::Cash);
    EXPECT_FALSE(Unlocked(WeaponType::ElectricGun)) << "not a chapter reward";
    // Discards the clips heard so far, so the check below sees only the sound of the reward.
    NewClips();
    // The event carries only the kind of reward and no weapon, so the panel's cards must know
    // which of them asked last.
    AdsManager::rewardUser.Raise(RewardsType::ChapterUnlock);
    EXPECT_TRUE(Unlocked(WeaponType::ElectricGun));
    EXPECT_FALSE(Unlocked(WeaponType::SpiderRope)) << "its earlier request was superseded";
    EXPECT_FALSE(Unlocked(WeaponType::Plunger)) << "never asked";
    EXPECT_FALSE(electric->lockedLabel->activeSelf());
    EXPECT_TRUE(spider->lockedLabel->activeSelf());
    EXPECT_TRUE(plunger->lockedLabel->activeSelf());
    EXPECT_EQ(NewClips(), std::vector<std::string>{"PurchaseSuccess"});
    EXPECT_TRUE(Has(Sent("design"), "design Gameplay:ChapterSelection:Unlock:ElectricGun:Claim"));
    EXPECT_NE(Open<UI_ChapterSelection>(), nullptr) << "the panel stays open for the pick";
}

}  // namespace
