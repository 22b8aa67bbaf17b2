/*
 * Drives the HUD in the loaded menu scene: its label and buttons, the level-complete sequence, and
 * the rules that put an interstitial before the next level or a retry. SequenceTest raises the
 * completion event and records one Shot a frame, so a test can look up what the screen showed at a
 * given time. The ad tests set static values in UserPrefs, UI_HudMain and AdsManager first, then
 * follow the events sent and the calls that reach the ad service. When an ad is shown, the level
 * changes only after it closes; when none is ready, it changes at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/Level.h"
#include "game/MenuSceneFixture.h"
#include "platform/sdk/BannerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "ui/UI_SettingsPanel.h"
#include "ui/UI_Shop.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Vec2;

namespace {

// Compares each axis on its own and includes the limit, so a point that is off by (1, 1) still
// counts as near.
bool Near(Vec2 a, Vec2 b, float within = 1.0f) {
    return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
}

class HudTest : public MenuSceneTest {};

class HudProgressTest : public MenuSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(HudProgressTest, TheLabelShowsTheNextLevelAndTheWeaponsAndChaptersWaitForTwoLevels) {
    Load(GetParam());
    EXPECT_EQ(hud->lvlTxt->text(), UI_HudMain::LevelLabel(GetParam() + 1));
    // The parameter is the number of levels played, so 0 and 1 keep both buttons hidden while 2
    // and 7 show them. The label is always one ahead: 7 played reads as level 8.
    const bool shown = GetParam() > 1;
    EXPECT_EQ(hud->weaponBtn->gameObject().activeSelf(), shown);
    EXPECT_EQ(hud->chaptersBtn->gameObject().activeSelf(), shown);
    EXPECT_TRUE(hud->settingsBtn->gameObject().activeInHierarchy());
    EXPECT_TRUE(hud->retryBtn->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Progress, HudProgressTest, ::testing::Values(0, 1, 2, 7));

TEST_F(HudTest, TheLevelLabelReadsGuanKaAndTheNumber) {
    EXPECT_EQ(UI_HudMain::LevelLabel(1), "关卡 1");
    EXPECT_EQ(UI_HudMain::LevelLabel(12), "关卡 12");
}

// One frame of the level-complete sequence as the screen shows it.
struct Shot {
    // Frame number times kFrame, counted from the completion and not read from the game's clock.
    float t;
    Vec2 banner, label;
    bool bannerShown, overlayShown;
    float overlayAlpha;
    // Goes up in the frame the next level is made, which is how the tests find that moment.
    int progress;
    std::string label_text;
};

class SequenceTest : public MenuSceneTest {
protected:
    // Steps the sequence frame by frame from the completion for `seconds`.
    std::vector<Shot> Run(float seconds) {
        EventManager::OnLevelComplete.Raise();  // the rig reached the finish
        // The first shot is taken before any step, so it shows what the event's handlers did by
        // themselves.
        std::vector<Shot> shots{Take(0)};
        // Rounded and not cut off, because the float division may come out just below a whole
        // number and would then lose the last frame.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int k = 1; k <= frames; ++k) {
            h.Step();
            shots.push_back(Take(static_cast<float>(k) * kFrame));
        }
        return shots;
    }
    // The values follow the order of Shot's members. The two positions and the two flags have the
    // same types, so swapping either pair would still compile.
    Shot Take(float t) const {
        return {t,
                Anchored(*hud->banner),
                Anchored(*hud->lvlTxt),
                hud->banner->gameObject().activeSelf(),
                hud->transOverlay->gameObject().activeSelf(),
                hud->transOverlay->color().a,
                UserPrefs::LevelsPlayed(),
                hud->lvlTxt->text()};
    }
    // Entry k holds frame k, so the time is rounded to the nearest frame. It must lie within the
    // seconds given to Run, as the index is not checked.
    static const Shot& At(const std::vector<Shot>& shots, float t) {
        return shots[static_cast<size_t>(std::lround(t / kFrame))];
    }
};

TEST_F(SequenceTest, TheBannerTheFadeAndTheNextLevelFollowTheTimetable) {
    Load(0);
    // Drops the clips played while loading, so that the first one read at the end of the test is
    // the first of the sequence.
    NewClips();
    const std::vector<Shot> shots = Run(3.7f);

    const Shot& start = At(shots, 0);
    EXPECT_TRUE(start.bannerShown);
    EXPECT_TRUE(Near(start.banner, {1300, -344}));
    EXPECT_EQ(start.label_text, "关卡 1");
    EXPECT_EQ(hud->bannerTxt->text(), "关卡 1") << "the level just completed";

    // The slide lasts 0.5 s, and this is its middle: the banner comes in from the right while the
    // label leaves to the left. The bounds are wide so that the easing curve is free to change.
    const Shot& sliding = At(shots, 0.25f);
    EXPECT_GT(sliding.banner.x, 0);
    EXPECT_LT(sliding.banner.x, 1300);
    EXPECT_LT(sliding.label.x, 0);
    EXPECT_GT(sliding.label.x, -1300);
    EXPECT_FALSE(sliding.overlayShown);

    // One frame past the end of the slide, since a sample exactly on the limit could fall on
    // either side of it. The later checks at 3.0 s and 3.5 s add a frame for the same reason.
    const Shot& in = At(shots, 0.5f + kFrame);
    EXPECT_TRUE(Near(in.banner, {0, -344}));
    EXPECT_TRUE(Near(in.label, {-1300, -260}));
    EXPECT_TRUE(in.overlayShown);
    EXPECT_FLOAT_EQ(in.overlayAlpha, 0);

    const Shot& paused = At(shots, 1.95f);
    EXPECT_FLOAT_EQ(paused.overlayAlpha, 0) << "the pause lasts until 2 s";
    EXPECT_EQ(paused.progress, 0);

    // The next level is made the frame the fade reaches its near-black, no earlier.
    size_t moved = 0;
    while (moved < shots.size() && shots[moved].progress == 0) ++moved;
    ASSERT_LT(moved, shots.size()) << "the next level never came";
    // The fade starts at 2 s and takes 0.25 s, so the level may come in the frame that reaches
    // 2.25 s or in the one after it.
    EXPECT_GE(shots[moved].t, 2.25f - 1e-3f);
    EXPECT_LE(shots[moved].t, 2.25f + kFrame + 1e-3f);
    EXPECT_NEAR(shots[moved].overlayAlpha, UI_HudMain::kOverlayAlpha, 1e-3f);
    // The first shot has progress 0, so moved is at least 1 and the index before it exists. That
    // the earlier frame was still lighter shows that the level did not wait any longer than the
    // fade.
    EXPECT_LT(shots[moved - 1].overlayAlpha, UI_HudMain::kOverlayAlpha);

    EXPECT_NEAR(At(shots, 2.7f).overlayAlpha, UI_HudMain::kOverlayAlpha, 1e-3f) << "held until 2.75 s";
    const Shot& clearing = At(shots, 2.9f);
    EXPECT_GT(clearing.overlayAlpha, 0);
    EXPECT_LT(clearing.overlayAlpha, UI_HudMain::kOverlayAlpha);
    EXPECT_TRUE(clearing.overlayShown);
    EXPECT_FALSE(At(shots, 3.0f + kFrame).overlayShown);

    // Halfway through the slide back, from 3.0 s to 3.5 s. The label had left to -1300, so it must
    // have been moved to the right side before this slide began.
    const Shot& out = At(shots, 3.25f);
    EXPECT_LT(out.banner.x, 0);
    EXPECT_GT(out.label.x, 0) << "the label comes back from the right";
    EXPECT_LT(out.label.x, 1300);

    const Shot& home = At(shots, 3.5f + kFrame);
    EXPECT_TRUE(Near(home.banner, {-1300, -344}));
    EXPECT_TRUE(Near(home.label, {0, -260}));
    EXPECT_FALSE(home.bannerShown) << "hidden when the label arrives";

    // Typed out over 0.1 s: some frame shows a part of the next level's label.
    bool partial = false;
    // The old label is no beginning of the new one, because the digits differ, so it does not
    // count as partly typed. An empty label does count, as it begins any text.
    for (const Shot& s : shots)
        if (s.t > 3.5f && s.t < 3.6f && s.label_text != "关卡 2" && std::string("关卡 2").starts_with(s.label_text))
            partial = true;
    EXPECT_TRUE(partial);
    EXPECT_EQ(shots.back().label_text, "关卡 2");
    EXPECT_EQ(NewClips().front(), "LevelComplete") << "the sequence starts with its sound";
}

TEST_F(SequenceTest, AfterALevelThatTakesProgressAboveOneTheWeaponsButtonShows) {
    Load(1);
    ASSERT_FALSE(hud->weaponBtn->gameObject().activeSelf());
    // Just past the 2.25 s at which the next level is made; the rest of the sequence does not
    // matter here.
    Run(2.3f);
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 2);
    EXPECT_TRUE(hud->weaponBtn->gameObject().activeSelf());
    EXPECT_FALSE(hud->chaptersBtn->gameObject().activeSelf()) << "only the scene's start shows the chapters";
}

TEST_F(SequenceTest, WhenAnAdIsDueTheServiceIsAskedForTheNextLevelsInterstitial) {
    Load(0);
    UserPrefs::adAfterTimeNewUser = 0;  // remote configuration may say so
    StartAds();
    // Set after the ads have started and before the run, so that an ad is ready when the sequence
    // asks for one.
    max->interstitialReady = true;
    Run(2.3f);
    EXPECT_TRUE(UI_HudMain::isFirstAdWatched);
    EXPECT_TRUE(SentInOrder("MAX:iAd:Placement:NextLevel", "MAX:iAd:Shown"))
        << "the ad service was asked with the placement";
    EXPECT_EQ(max->Count("show iAd"), 1);
    // By 2.3 s the progress would have gone up without an ad, as the next test shows; here the
    // step is left to the ad's callback.
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 0) << "the next level waits for the ad";
    CloseInterstitial();
    h.Step(3);
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 1) << "the ad's closing moves the level on";
}

TEST_F(SequenceTest, WhenAnAdIsDueAndNoneIsReadyTheNextLevelComesAtOnce) {
    Load(0);
    UserPrefs::adAfterTimeNewUser = 0;
    StartAds();
    Run(2.3f);
    EXPECT_TRUE(SentInOrder("MAX:iAd:Placement:NextLevel", "MAX:iAd:NotLoaded"));
    EXPECT_EQ(max->Count("show iAd"), 0);
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 1) << "with no ad ready the service runs the callback at once";
}

// --- the interstitial timer ---

struct TimerCase {
    bool firstLaunch, firstAdWatched;
    // Both are seconds of game time; what counts is their difference.
    float lastAdClosed, now;
    bool can;
    // The whole log line, compared character by character, including the space at its end.
    const char* line;
};

class CanShowAdTest : public GameFlowTest, public ::testing::WithParamInterface<TimerCase> {};

// Only the first launch with no ad watched yet gets the 45 s; either flag the other way gives 30
// s. The limit itself is enough: 45 s passes and 44.5 s does not.
TEST_P(CanShowAdTest, TheTimerIs45SecondsForANewPlayersFirstAdAnd30Otherwise) {
    const TimerCase& c = GetParam();
    UserPrefs::isFirstLaunch = c.firstLaunch;
    UI_HudMain::isFirstAdWatched = c.firstAdWatched;
    AdsManager::iAd_showTime = c.lastAdClosed;
    h.StepSeconds(c.now, 0.05f);
    // The time is built up from steps of 0.05 s, so it is checked before the verdict; a drifting
    // clock then fails here and not as a wrong rule.
    ASSERT_NEAR(engine::Time::time(), c.now, 1e-3f);
    LogCapture log;
    EXPECT_EQ(UI_HudMain::CanShowAd(), c.can);
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanShowAdTest,
    ::testing::Values(TimerCase{true, false, 0, 44.5f, false, "QZ >> iAdShow Time 0 and timer 45 difference 44.5 "},
                      TimerCase{true, false, 0, 45, true, "QZ >> iAdShow Time 0 and timer 45 difference 45 "},
                      TimerCase{true, true, 0, 30, true, "QZ >> iAdShow Time 0 and timer 30 difference 30 "},
                      TimerCase{false, false, 0, 29.5f, false, "QZ >> iAdShow Time 0 and timer 30 difference 29.5 "},
                      TimerCase{false, false, 20, 49.5f, false, "QZ >> iAdShow Time 20 and timer 30 difference 29.5 "},
                      TimerCase{false, false, 20, 50, true, "QZ >> iAdShow Time 20 and timer 30 difference 30 "}));

TEST_F(HudTest, RetryUnder30SecondsAfterAnAdReloadsAtOnceWithoutOne) {
    Load(0);
    UserPrefs::isFirstLaunch = false;
    h.Create("Ads")->AddComponent<AdsManager>();
    // Puts the last ad at this moment, so the difference is close to 0 when the retry is tapped,
    // far below the 30 s.
    AdsManager::iAd_showTime = engine::Time::time();
    // Only the address is compared. The new level is made while the old one still exists, so the
    // two cannot share an address.
    const Level* before = GameManager::Instance->currentLvl.get();
    LogCapture log;
    Tap(*hud->retryBtn);
    EXPECT_NE(GameManager::Instance->currentLvl.get(), before) << "the level was made again";
    EXPECT_FALSE(log.Contains("ShowInterstitialAd")) << "no ad asked for";
    const auto sent = Sent("design");
    // Guards the index two from the end, which would be out of range with fewer events.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "design Gameplay:HUD:Retry:Click");
    EXPECT_EQ(sent.back(), "design Gameplay:Level:1:Start") << "the same level again";
    EXPECT_FALSE(UI_HudMain::isFirstAdWatched);
}

TEST_F(HudTest, RetryWhenAnAdIsDueAsksForTheRetryInterstitial) {
    Load(0);
    UserPrefs::adAfterTimeNewUser = 0;
    StartAds();
    max->interstitialReady = true;
    h.Step();
    const Level* before = GameManager::Instance->currentLvl.get();
    Tap(*hud->retryBtn);
    EXPECT_TRUE(SentInOrder("MAX:iAd:Placement:RetryLevel", "MAX:iAd:Shown"));
    EXPECT_EQ(max->Count("show iAd"), 1);
    // The tap has been handled, yet the level is the same one: the reload sits in the callback
    // that runs when the ad closes.
    EXPECT_EQ(GameManager::Instance->currentLvl.get(), before) << "the level waits for the ad";
    CloseInterstitial();
    h.Step(3);
    EXPECT_NE(GameManager::Instance->currentLvl.get(), before) << "reloaded through the ad's callback";
    EXPECT_FALSE(UI_HudMain::isFirstAdWatched) << "a retry does not count as the first level-end ad";
}

// --- the count-based rule and its mend ---

struct CountCase {
    // In the order of the cases below: the setting for every how many levels, the counter before
    // the first level end, and the levels already played.
    int every, interstitialNum, progress;
    int adsAsked;  // of the two level ends
    int numAfter;
};

class CountRuleTest : public MenuSceneTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountRuleTest, AnAdEveryNthLevelAndASettingBelowOneCountsAsOne) {
    const CountCase& c = GetParam();
    Load(c.progress);
    StartAds();
    UserPrefs::interstitialAdAfterLvl = c.every;
    AdsManager::currentInterstitialNum = c.interstitialNum;
    LogCapture log;
    // Called directly, without the sequence, once for each of two level ends. No ad is made ready,
    // so the level moves on within each call.
    hud->ShowAdAfterLvlComplete();
    hud->ShowAdAfterLvlComplete();
    const auto sent = Sent("design");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "design MAX:iAd:Placement:NextLevel"), c.adsAsked);
    EXPECT_EQ(UserPrefs::LevelsPlayed(), c.progress + 2) << "the level moves on either way";
    EXPECT_EQ(AdsManager::currentInterstitialNum, c.numAfter);
    const auto warnings = log.Lines(LogLevel::Warning);
    const auto mends = std::count_if(warnings.begin(), warnings.end(), [](const std::string& l) {
        return l.find("interstitialAdAfterLvl") != std::string::npos;
    });
    // An upper bound and not an exact count, because a setting of 3 needs no mending and so no
    // warning.
    EXPECT_LE(mends, 1) << "told once at most";
}

// In the second case the counter goes from 3 to 5 although one ad is asked for, so it counts level
// ends and not ads. In the first, from progress 0, it stays at 1. Settings of 0 and -2 act as 1
// and ask at both ends.
INSTANTIATE_TEST_SUITE_P(Cases, CountRuleTest,
                         ::testing::Values(CountCase{3, 1, 0, 0, 1}, CountCase{3, 3, 5, 1, 5}, CountCase{0, 1, 5, 2, 3},
                                           CountCase{-2, 7, 5, 2, 9}));

TEST_F(HudTest, APanelStillCountsAsOpenAQuarterSecondAfterItCloses) {
    Load(0);
    Tap(*hud->settingsBtn);
    auto* settings = Open<UI_SettingsPanel>();
    ASSERT_NE(settings, nullptr) << "the settings button opened the panel";
    EXPECT_TRUE(UIManager::Instance->IsUIOpen());
    Tap(*settings->crossBtn);
    EXPECT_EQ(Open<UI_SettingsPanel>(), nullptr);
    EXPECT_TRUE(UIManager::Instance->IsUIOpen()) << "for 0.25 s after the close";
    // Runs out the quarter second after the close; only then does the open count fall back to 0.
    h.StepSeconds(0.25f);
    EXPECT_FALSE(UIManager::Instance->IsUIOpen());
    EXPECT_EQ(UIManager::Instance->uiOpenCount, 0);
}

TEST_F(HudTest, TheChaptersAndWeaponsButtonsSendTheirEventsAndAskForTheirPanels) {
    // Two levels played is the lowest progress at which both buttons are shown and can be tapped.
    Load(2);
    NewClips();
    LogCapture log;
    Tap(*hud->weaponBtn);
    UI_Shop* opened = Open<UI_Shop>();
    ASSERT_NE(opened, nullptr) << "the weapons button opened the shop";
    Tap(*opened->crossBtn);
    // Longer than the 0.25 s for which the closed shop still counts as open.
    h.StepSeconds(0.3f);
    // Clears the sounds of the shop's opening and closing, so that the last check sees the
    // chapters button's click alone.
    NewClips();
    Tap(*hud->chaptersBtn);
    EXPECT_NE(Open<UI_ChapterSelection>(), nullptr) << "the chapters button opened the chapter panel";
    const auto sent = Sent("design");
    const auto shop = std::find(sent.begin(), sent.end(), "design Gameplay:HUD:Shop:Click");
    const auto chapters = std::find(sent.begin(), sent.end(), "design Gameplay:HUD:Chapters:Click");
    EXPECT_NE(shop, sent.end());
    EXPECT_NE(chapters, sent.end());
    EXPECT_LT(shop, chapters);
    EXPECT_EQ(NewClips(), (std::vector<std::string>{"UI_Click"})) << "the chapters button's click";
}

// The ad network's banner lies over the bottom of the game's canvas; a button under it could not
// be tapped (the shop tutorial's hand would wait for a tap that never lands).
TEST_F(HudTest, TheBannerLeavesEveryHudButtonTappable) {
    Load(2);
    engine::BannerView::Open(world(), "Simulated Network", engine::Color{0, 0, 0, 1}, [] {});
    h.Step();
    const engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    for (const engine::Button* button :
         {hud->settingsBtn.get(), hud->retryBtn.get(), hud->chaptersBtn.get(), hud->weaponBtn.get()}) {
        // A hidden button would not be hit at all, so this tells a button that is not shown from
        // one that is covered.
        ASSERT_TRUE(button->isActiveAndEnabled()) << button->gameObject().name;
        const auto hits = events->RaycastAll(Centre(*button));
        ASSERT_FALSE(hits.empty()) << button->gameObject().name;
        bool onButton = false;
        // The first hit is the topmost one and takes the tap. It may be a child of the button,
        // such as its label, so the walk goes up through the parents until the button is found or
        // the root is passed.
        for (const engine::SceneNode* n = &hits.front().gameObject->transform(); n; n = n->parent())
            onButton = onButton || &n->gameObject() == &button->gameObject();
        EXPECT_TRUE(onButton) << button->gameObject().name << " lies under " << hits.front().gameObject->name;
    }
}

}  // namespace
