/*
 * Tests the panels of the gameplay scene: the cash counter and its ad panel, level complete, level
 * fail, the settings switches and the restart. Most tests load the scene, open a panel by a tap or
 * through UIManager, press its buttons, and read back the stored preferences, the sent events and
 * the clips played. Rewards reach the panels through the shared AdsManager::rewardUser event,
 * which a test raises itself or sets off through the fake mediation after StartAds. NewClips
 * returns what has played since its last call, so a call whose result is ignored discards earlier
 * sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "game/MenuSceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiParticles.h"
#include "services/PluginsManager.h"
#include "ui/CashManager.h"
#include "ui/PointerSwing.h"
#include "ui/ToggleButton.h"
#include "ui/UI_CashPanel.h"
#include "ui/UI_LevelComplete.h"
#include "ui/UI_LevelFail.h"
#include "ui/UI_Restart.h"
#include "ui/UI_SettingsPanel.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

using Clips = std::vector<std::string>;

class CashTest : public MenuSceneTest {
protected:
    // The balance is written straight to the preferences, so UpdateCash has to follow to bring the
    // counter's text into line. The closing NewClips drops the sounds of loading, and each test
    // starts from an empty list.
    void LoadWith(int cash) {
        Load(0);
        cash_ = CashManager::Instance;
        ASSERT_NE(cash_, nullptr);
        UserPrefs::SettotalCash(cash);
        cash_->UpdateCash();
        NewClips();
    }
    std::string Shown() const { return cash_->_cashTxt->text(); }
    CashManager* cash_ = nullptr;
};

TEST_F(CashTest, TwoCollectionsWithinAFlightAreStoredAtOnceAndEachRefreshesAndSoundsAfterItsOwnFlight) {
    LoadWith(100);
    cash_->CollectCash(50, &hud->retryBtn->transform());
    // The balance is stored before any coin lands, 100 + 50 = 150, while the text still shows the
    // old amount.
    EXPECT_EQ(UserPrefs::totalCash(), 150);
    EXPECT_EQ(Shown(), "100") << "the counter waits for the coins";
    EXPECT_TRUE(cash_->_particles->isPlaying());
    EXPECT_FALSE(cash_->_particles->Positions().empty()) << "coins on screen";
    h.StepSeconds(1.0f);
    cash_->CollectCash(30, &hud->settingsBtn->transform());
    EXPECT_EQ(UserPrefs::totalCash(), 180);
    // Now 1.7 s after the first collection, still short of its landing. The next 0.1 s takes it to
    // 1.8 s, so a flight ends between those two times.
    h.StepSeconds(0.7f);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(NewClips(), Clips{});
    h.StepSeconds(0.1f);
    // 100 + 50 + 30 = 180, though the second flight is still in the air. A counter that added just
    // its own amount would show 150 here.
    EXPECT_EQ(Shown(), "180") << "the first flight landed: the counter shows the balance as stored now";
    EXPECT_EQ(NewClips(), Clips{"UI_CashCollect"});
    // The second collection started 1.0 s after the first, so it lands between 2.7 and 2.8 s on
    // the same clock. One clip here means that neither flight cancelled or repeated the other.
    h.StepSeconds(1.0f);
    EXPECT_EQ(NewClips(), Clips{"UI_CashCollect"}) << "the second flight sounds as well";
}

TEST_F(CashTest, APurchaseSoundsTheSpendAtOnceAndTheCollectAfterTheFlight) {
    LoadWith(100);
    cash_->SpendCash(40, &hud->weaponBtn->transform());
    EXPECT_EQ(UserPrefs::totalCash(), 60);
    EXPECT_EQ(Shown(), "60") << "spending shows at once";
    EXPECT_EQ(NewClips(), Clips{"UI_CashSpend"});
    // The same limits as for collecting: silent at 1.7 s, landed by 1.8 s.
    h.StepSeconds(1.7f);
    EXPECT_EQ(NewClips(), Clips{});
    h.StepSeconds(0.1f);
    EXPECT_EQ(NewClips(), Clips{"UI_CashCollect"});
}

TEST_F(CashTest, TheCounterOpensTheCashPanelOnlyWhenNoPanelIsOpen) {
    LoadWith(0);
    // Raising the event marks a panel as open without creating one, so the tap is refused because
    // of the UI manager's state and not because something covers the button.
    EventManager::UIEvents::UI_Opened.Raise();  // as the shop does when it opens
    Tap(*cash_->_cashBtn);
    EXPECT_EQ(Open<UI_CashPanel>(), nullptr);
    EventManager::UIEvents::UI_Closed.Raise();
    // A close is counted after a short lag, and a tap before it has passed would still be refused.
    h.StepSeconds(0.3f);
    Tap(*cash_->_cashBtn);
    ASSERT_NE(Open<UI_CashPanel>(), nullptr);
    EXPECT_EQ(Sent("design").back(), "design Gameplay:CashPanel:Show");
}

TEST_F(CashTest, TheCashPanelPaysOnlyACashRewardAndThenCloses) {
    LoadWith(10);
    StartAds();
    max->rewardedReady = true;
    Tap(*cash_->_cashBtn);
    UI_CashPanel* panel = Open<UI_CashPanel>();
    ASSERT_NE(panel, nullptr);
    Tap(*panel->rAdSelectionButton);
    EXPECT_TRUE(SentInOrder("Gameplay:CashPanel:Click", "MAX:rAd:Placement:GetMoreCash"))
        << "the rewarded ad was asked for";
    EXPECT_EQ(max->Count("show rAd"), 1);
    // Raised directly, past the ad service, to show that the panel filters on the reward type. The
    // balance has to stay at 10.
    for (RewardsType other :
         {RewardsType::Weapon, RewardsType::OTO, RewardsType::LevelCompletion, RewardsType::ChapterUnlock})
        AdsManager::rewardUser.Raise(other);
    EXPECT_EQ(UserPrefs::totalCash(), 10);
    // Drops the sounds made by the taps, so the purchase sound stands alone below.
    NewClips();
    EarnReward();
    h.Step();
    // The panel pays 200 on top of the 10 loaded.
    EXPECT_EQ(UserPrefs::totalCash(), 210);
    EXPECT_EQ(Sent("design").back(), "design Gameplay:CashPanel:Claim");
    EXPECT_EQ(NewClips(), Clips{"PurchaseSuccess"});
    h.Step();
    EXPECT_EQ(Open<UI_CashPanel>(), nullptr);
    AdsManager::rewardUser.Raise(RewardsType::Cash);
    EXPECT_EQ(UserPrefs::totalCash(), 210) << "a reward with no cash panel is lost";
}

TEST_F(CashTest, ClosingTheCashPanelSaysSo) {
    LoadWith(0);
    Tap(*cash_->_cashBtn);
    UI_CashPanel* panel = Open<UI_CashPanel>();
    ASSERT_NE(panel, nullptr);
    Tap(*panel->closeButton);
    EXPECT_EQ(Open<UI_CashPanel>(), nullptr);
    EXPECT_EQ(Sent("design").back(), "design Gameplay:CashPanel:Closed");
    // The panel object goes first and the open state clears after the close lag, so IsUIOpen is
    // read after a wait.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(UIManager::Instance->IsUIOpen());
}

// --- level complete ---

struct WheelCase {
    float angle;
    int multiplier;
};

// Multiplier is called on the class with a bare angle, so these cases need neither a scene nor the
// menu fixture.
class WheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTest, ThePointerAngleChoosesTheMultiplier) {
    EXPECT_EQ(UI_LevelComplete::Multiplier(GetParam().angle), GetParam().multiplier) << GetParam().angle;
}

// The angles sit on both sides of each change of band. 45 and 85 both belong to the first band of
// 2, 85.1 to 134.9 give 5, 135 and 180 belong to the second band of 2, and 180.5 is back at 3.
// Changing a comparison from inclusive to exclusive at one of these edges fails a case.
INSTANTIATE_TEST_SUITE_P(Angles, WheelTest,
                         ::testing::Values(WheelCase{0, 3}, WheelCase{44.9f, 3}, WheelCase{45, 2}, WheelCase{85, 2},
                                           WheelCase{85.1f, 5}, WheelCase{100, 5}, WheelCase{134.9f, 5},
                                           WheelCase{135, 2}, WheelCase{180, 2}, WheelCase{180.5f, 3},
                                           WheelCase{359.9f, 3}));

class LevelCompleteTest : public MenuSceneTest {
protected:
    // Init has to follow the load, since it supplies the level and reward that the panel shows.
    // The result is null when the manager gives no panel, so callers assert on it first.
    UI_LevelComplete* OpenPanel(int level, int reward) {
        engine::GameObject* object = UIManager::Instance->LoadPannel(UiPannels::UI_LevelComplete);
        if (!object) return nullptr;
        auto* panel = object->GetComponent<UI_LevelComplete>();
        panel->Init(level, reward);
        h.Step();
        return panel;
    }
};

TEST_F(LevelCompleteTest, InitShowsTheLevelAndRewardAndThePointerSwings) {
    Load(0);
    NewClips();
    UI_LevelComplete* panel = OpenPanel(4, 50);
    ASSERT_NE(panel, nullptr);
    // The level passed in counts from zero and the label from one, so 4 is shown as 5.
    EXPECT_EQ(panel->levelText->text(), "关卡 5");
    EXPECT_EQ(panel->cashText1->text(), "50");
    EXPECT_EQ(panel->cashText2->text(), "50");
    EXPECT_TRUE(panel->allItems->activeSelf());
    EXPECT_EQ(NewClips(), Clips{"LevelComplete"});
    EXPECT_TRUE(UIManager::Instance->IsUIOpen());
    const float before = panel->pointer->Angle();
    h.Step(10);
    EXPECT_NE(panel->pointer->Angle(), before);
}

TEST_F(LevelCompleteTest, TheAdClaimFreezesThePointerAndPaysTheRewardTimesItsMultiplier) {
    Load(0);
    UserPrefs::SettotalCash(0);
    UI_LevelComplete* panel = OpenPanel(0, 50);
    ASSERT_NE(panel, nullptr);
    // No ad service is started in this test. The tap disables the button and stops the swing, and
    // the rewards are raised by hand below.
    Tap(*panel->rAdClaim);
    EXPECT_FALSE(panel->rAdClaim->interactable());
    EXPECT_FALSE(panel->pointer->enabled()) << "the swing stopped";
    // 100 degrees lies in the band worth 5, which makes the payment below 50 * 5 = 250. The five
    // frames that follow would move the pointer if the swing were still running.
    panel->pointer->SetAngle(100);  // where it stopped
    h.Step(5);
    EXPECT_FLOAT_EQ(panel->pointer->Angle(), 100);
    AdsManager::rewardUser.Raise(RewardsType::Cash);
    AdsManager::rewardUser.Raise(RewardsType::Weapon);
    EXPECT_EQ(UserPrefs::totalCash(), 0) << "not this panel's rewards";
    AdsManager::rewardUser.Raise(RewardsType::LevelCompletion);
    EXPECT_EQ(UserPrefs::totalCash(), 250);
    EXPECT_FALSE(panel->claimReward->interactable());
    // The Ref turns false once the object is destroyed, so it can be tested after the panel has
    // gone, when the raw pointer can no longer be used.
    engine::Ref<engine::GameObject> object = &panel->gameObject();
    // 2.9 s and then 3.1 s after the claim, one on each side of the 3 s close.
    h.StepSeconds(2.9f);
    EXPECT_TRUE(object);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(object) << "closed 3 s after the claim";
}

TEST_F(LevelCompleteTest, ThePlainClaimPaysTheBaseRewardAndAZeroRewardPaysNothing) {
    // Each pass loads the scene again and starts from a balance of 5, so it ends at 65 for a
    // reward of 60 and stays at 5 for a reward of 0.
    for (const int reward : {60, 0}) {
        Load(0);
        UserPrefs::SettotalCash(5);
        UI_LevelComplete* panel = OpenPanel(0, reward);
        ASSERT_NE(panel, nullptr);
        Tap(*panel->claimReward);
        EXPECT_EQ(UserPrefs::totalCash(), 5 + reward);
        // Either claim disables both buttons, which keeps one reward from being claimed twice.
        EXPECT_FALSE(panel->rAdClaim->interactable());
        EXPECT_FALSE(panel->claimReward->interactable());
        // At 100 degrees the multiplier is 5, so this gives 300 for a reward of 60 and 0 for none.
        EXPECT_EQ(panel->CalculateReward(100), 5 * reward);
    }
}

// The panel is put together by hand, without loading the scene, and counter and revive are set
// before Init starts the animation. The checks fall at 2.5, 4.8, 5.1, 17.6 and 30.6 s in total.
// The counter is still above zero at 4.8 s and empty at 5.1 s, then the revive is partly shrunk at
// 17.6 s and gone at 30.6 s.
TEST_F(MenuSceneTest, TheLevelFailCounterRunsDownThenTheReviveShrinks) {
    engine::GameObject* root = h.Create("LevelFail");
    auto* fail = root->AddComponent<UI_LevelFail>();
    fail->counter = h.Create("Counter", &root->transform())->AddComponent<engine::Image>();
    fail->revive = h.Create("Revive", &root->transform());
    fail->Init();
    h.StepSeconds(2.5f);
    EXPECT_GT(fail->counter->fillAmount(), 0);
    EXPECT_LT(fail->counter->fillAmount(), 1);
    h.StepSeconds(2.3f);
    EXPECT_GT(fail->counter->fillAmount(), 0);
    EXPECT_FLOAT_EQ(fail->revive->transform().localScale().x, 1) << "the shrink starts after the count";
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fail->counter->fillAmount(), 0);
    h.StepSeconds(12.5f);
    EXPECT_GT(fail->revive->transform().localScale().x, 0);
    EXPECT_LT(fail->revive->transform().localScale().x, 1);
    h.StepSeconds(13);
    EXPECT_FLOAT_EQ(fail->revive->transform().localScale().x, 0);
}

// --- settings ---

class SettingsTest : public MenuSceneTest {
protected:
    // Opens the panel as a player would, from the HUD button. The result is null if no panel came
    // up.
    UI_SettingsPanel* OpenSettings() {
        Tap(*hud->settingsBtn);
        h.StepSeconds(0.15f);  // the knobs slide to the stored states
        return Open<UI_SettingsPanel>();
    }
    // The sign of the knob's x tells the state: +kKnobX is on and -kKnobX is off.
    static float Knob(const ToggleButton& t) { return t.slider->anchoredPosition().x; }
    // Both icons are checked here and in ShowsOff, so a switch with both icons lit, or neither,
    // counts as neither on nor off.
    static bool ShowsOn(const ToggleButton& t) { return t.onIcon->activeSelf() && !t.offIcon->activeSelf(); }
    static bool ShowsOff(const ToggleButton& t) { return !t.onIcon->activeSelf() && t.offIcon->activeSelf(); }
};

TEST_F(SettingsTest, AFreshInstallShowsSoundAndMusicOnAndHapticsOff) {
    Load(0);
    UI_SettingsPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(Knob(*panel->soundBtn), ToggleButton::kKnobX);
    EXPECT_TRUE(ShowsOn(*panel->soundBtn));
    EXPECT_FLOAT_EQ(Knob(*panel->musicBtn), ToggleButton::kKnobX);
    EXPECT_TRUE(ShowsOn(*panel->musicBtn));
    EXPECT_FLOAT_EQ(Knob(*panel->hapticsBtn), -ToggleButton::kKnobX);
    EXPECT_TRUE(ShowsOff(*panel->hapticsBtn));
    EXPECT_FALSE(panel->updateConsentBtn->gameObject().activeSelf()) << "outside a consent region";
}

TEST_F(SettingsTest, TheSoundSwitchClicksTurningSoundOffAndIsSilentTurningItOn) {
    Load(0);
    UI_SettingsPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    // Drops the click that opened the panel, so the lists below hold the switch's own sounds.
    NewClips();
    Tap(*panel->soundBtn->btn);
    EXPECT_FALSE(UserPrefs::isSound());
    // The click follows the setting as it was before the tap: heard on the way from on to off,
    // silent on the way back.
    EXPECT_EQ(NewClips(), Clips{"UI_Click"});
    Tap(*panel->soundBtn->btn);
    EXPECT_TRUE(UserPrefs::isSound());
    EXPECT_EQ(NewClips(), Clips{});
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::PlayerStore::Get().GetInt("isSound", -1), 1) << "stored at once";
}

TEST_F(SettingsTest, TheMusicSwitchStopsAndStartsTheMusicAtOnce) {
    Load(1);  // from the second level on the music plays
    UI_SettingsPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    engine::AudioSource* music = SoundManager::Instance->loopAudioSource.get();
    ASSERT_TRUE(music->isPlaying());
    Tap(*panel->musicBtn->btn);
    EXPECT_FALSE(UserPrefs::isMusic());
    EXPECT_FALSE(music->isPlaying());
    Tap(*panel->musicBtn->btn);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SettingsTest, TwoQuickTapsEndWithTheKnobAndIconsAtTheLastState) {
    Load(0);
    UI_SettingsPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    ToggleButton& haptics = *panel->hapticsBtn;
    // Taps through the pointer with two frames instead of the helper's three, to catch the knob
    // while it is still sliding.
    pointer->Tap(Centre(*haptics.btn));
    h.Step(2);
    EXPECT_TRUE(UserPrefs::isHaptics());
    const float midway = Knob(haptics);
    EXPECT_GT(midway, -ToggleButton::kKnobX);
    EXPECT_LT(midway, ToggleButton::kKnobX) << "the first slide is still under way";
    // The second tap lands during the first slide and has to take over from it. If both slides ran
    // on, the knob could come to rest on the wrong side.
    Tap(*haptics.btn);
    EXPECT_FALSE(UserPrefs::isHaptics());
    h.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Knob(haptics), -ToggleButton::kKnobX);
    EXPECT_TRUE(ShowsOff(haptics));
}

TEST_F(SettingsTest, ThePrivacyLinkHoldsAdsBackAndOpensTheAddressHeadlessAsALogLine) {
    Load(0);
    auto* ads = h.Create("Ads")->AddComponent<AdsManager>();
    UI_SettingsPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    // Capturing starts after the panel has opened, so a matching line must come from the tap.
    LogCapture log;
    Tap(*panel->privacyBtn);
    EXPECT_TRUE(
        log.Contains("Application: no browser here; the address to open is https://ragrail.example.com/privacy"));
    EXPECT_GT(ads->_showAdDelay, 1.9f);
}

TEST_F(SettingsTest, InAConsentRegionTheConsentButtonShowsAndAsksForTheConsentFlow) {
    Load(0);
    StartAds();
    // Set before the panel opens, because the button's visibility is read straight after opening.
    h.Create("Plugins")->AddComponent<PluginsManager>()->isGDPRArea = true;
    UI_SettingsPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->updateConsentBtn->gameObject().activeSelf());
    // Forgets the calls made during start-up, so the count of 1 belongs to this tap.
    max->calls.clear();
    Tap(*panel->updateConsentBtn);
    EXPECT_EQ(max->Count("consent flow"), 1) << "the mediation SDK's consent flow for an existing user";
}

}  // namespace

namespace {

TEST_F(MenuSceneTest, RestartAsksForSixtyFramesAndReloadsTheActiveScene) {
    Load(0);
    // A Ref to the old manager turns false when that object is destroyed. A non-null Instance
    // after the restart would not by itself show that the scene had been rebuilt.
    const engine::Ref<GameManager> before = GameManager::Instance;
    h.Create("Restart")->AddComponent<UI_Restart>()->ReStarT();
    EXPECT_EQ(engine::Application::targetFrameRate(), UI_Restart::kTargetFrameRate);
    // The reload is given two frames to take place before the new scene is inspected.
    h.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Gameplay");
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(before) << "the scene was made again";
}

}  // namespace
