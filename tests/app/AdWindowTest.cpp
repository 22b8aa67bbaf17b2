// The ads in the window, judged by the screenshots the game writes: an interstitial, a rewarded ad
// at its reward and the banner over the game. Run under Xvfb by the app.window_xvfb CTest entry
// (they belong to its WindowGame suites); skipped without a display.
#ifdef RAGRAIL_DESKTOP
#include <gtest/gtest.h>

#include <stb_image.h>
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopGame.h"
#include "app/HeadlessGame.h"
#include "common/UserPrefs.h"
#include "game/SplashManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/sdk/AdView.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/ConsentDialog.h"
#include "platform/sdk/GameAnalyticsSimulator.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "ui/UI_ChapterSelection.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::UiRect;

// A screenshot as tightly packed RGB bytes, three to a pixel, with the top row first as stb_image
// delivers it.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Picture Load(const fs::path& path) {
        Picture p;
        int channels = 0;
        // The final 3 makes stb_image convert to RGB whatever the file holds; channels receives
        // the file's own count and is not needed.
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
        // A picture that cannot be read has size 0 by 0, so Share skips each pixel and returns 0,
        // and the tests' lower bounds fail.
        if (!data) return {};
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
        return p;
    }
    // The share of the pixels of a screen rect (pixels from the bottom-left) within `tolerance` of a colour.
    float Share(const UiRect& r, Color c, int tolerance = 8) const {
        // Samples every second pixel both ways and leaves out a one-pixel border, where edges
        // blend with what lies behind. A rectangle from 0 to 10 is read at 1, 3, 5 and 7 on each
        // axis, 16 samples in all.
        int near = 0, looked = 0;
        for (int y = static_cast<int>(r.min.y) + 1; y < static_cast<int>(r.max.y) - 1; y += 2)
            for (int x = static_cast<int>(r.min.x) + 1; x < static_cast<int>(r.max.x) - 1; x += 2) {
                // Parts of the rectangle off the picture count neither as near nor as looked at,
                // so the share is that of the visible part.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                // Screen rows count up from the bottom and picture rows down from the top: with a
                // height of 100, y 0 is row 99.
                const unsigned char* p = rgb.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
                // The distance is the largest difference in one channel, so a colour matches when
                // red, green and blue are each within the tolerance.
                const int d = std::max(
                    {std::abs(p[0] - Channel(c.r)), std::abs(p[1] - Channel(c.g)), std::abs(p[2] - Channel(c.b))});
                near += d <= tolerance;
                ++looked;
            }
        // With nothing sampled the share is 0, which fails a lower bound but satisfies an upper
        // one; a test with an upper bound needs another check that the rectangle is real.
        return looked ? static_cast<float>(near) / static_cast<float>(looked) : 0;
    }
    // Turns a colour part of 0 to 1 into a byte, clamped first and then rounded: 0.82 becomes 209.
    static int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};

// What was on screen when the window closed.
struct AdShot {
    // Stays -1 until the run returns, so a shot that was never finished cannot look like an exit
    // code of 0.
    int exitCode = -1;
    Picture picture;
    bool adOpen = false;
    engine::AdView::Kind kind = engine::AdView::Kind::Interstitial;
    bool rewardEarned = false;
    UiRect screen, closeButton, countDown, rewardLine, banner;
    bool bannerShown = false;
    bool consentShown = false;
    UiRect accept, decline, card;
    bool splashShown = false;
    float barFill = 0;
    UiRect bar;
};

// A null object, or one without a RectNode, gives an empty rectangle, so callers can pass on
// Child's result unchecked.
UiRect ScreenRectOf(engine::GameObject* object) {
    const auto* rect = object ? object->GetComponent<engine::RectNode>() : nullptr;
    return rect ? rect->ScreenRect() : UiRect{};
}

// Looks at direct children alone and returns the first with that name, or null.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.transform().childCount(); ++i) {
        engine::GameObject& child = parent.transform().GetChild(i)->gameObject();
        if (child.name == name) return &child;
    }
    return nullptr;
}

// `adTimer`: the remote configuration's seconds between interstitials, pushed on the first frame.
AdShot Shoot(const fs::path& dataDir, int frames, const std::string& region = "", bool splash = false,
             std::optional<int> adTimer = std::nullopt) {
    TempDir dir;
    const fs::path file = dir.Path() / "shot.png";
    std::vector<std::string> args{"--screenshot",         file.string(), "--frames",
                                  std::to_string(frames), "--hidden",    "--fixed-step"};
    std::string error;
    DesktopGame::Options options;
    options.desktop = engine::DesktopOptions::Consume(args, error);
    EXPECT_TRUE(error.empty() && args.empty()) << error;
    options.autoplay = region.empty();  // the consent dialog waits for a person
    options.region = region;
    options.skipSplash = region.empty() && !splash;  // the frames count from the level's start
    options.dataDir = dataDir;
    options.desktop.installAudio = false;
    AdShot shot;
    options.beforeFrame = [adTimer, autoplay = options.autoplay](engine::Engine& engine, int frame) {
        // These pictures are of play and its ads: the first screen is closed at once (the finger
        // would watch a chapter's ad there first).
        if (autoplay && frame == 1)
            for (UI_ChapterSelection* panel : engine.world().FindObjectsOfType<UI_ChapterSelection>())
                panel->ClosePanel();
        // As a server would push it, again whenever the analytics' file read replaced it.
        if (!adTimer || UserPrefs::adAfterTimeNewUser == *adTimer) return;
        auto* analytics =
            dynamic_cast<engine::GameAnalyticsSimulator*>(&engine.GetSystem<engine::SdkSystem>().gameAnalytics());
        ASSERT_NE(analytics, nullptr);
        if (!analytics->IsInitialized()) return;
        const std::string seconds = std::to_string(*adTimer);
        analytics->PushRemoteConfigs({{"adTimeNewUser", seconds}, {"adTimeOldUser", seconds}});
    };
    options.afterRun = [&shot](engine::Engine& engine) {
        engine::World& world = engine.world();
        if (engine::AdView* view = world.FindObjectOfType<engine::AdView>()) {
            shot.adOpen = true;
            shot.kind = view->kind();
            shot.rewardEarned = view->rewardEarned();
            shot.screen = ScreenRectOf(Child(view->gameObject(), "Backdrop"));
            shot.closeButton = ScreenRectOf(&view->closeButton()->gameObject());
            shot.countDown = ScreenRectOf(Child(view->gameObject(), "CountDown"));
            shot.rewardLine = ScreenRectOf(Child(view->gameObject(), "RewardEarned"));
        }
        if (engine::ConsentDialog* dialog = world.FindObjectOfType<engine::ConsentDialog>()) {
            shot.consentShown = true;
            shot.accept = ScreenRectOf(&dialog->acceptButton()->gameObject());
            shot.decline = ScreenRectOf(&dialog->declineButton()->gameObject());
            shot.card = ScreenRectOf(Child(dialog->gameObject(), "Card"));
        }
        if (SplashManager* splash = world.FindObjectOfType<SplashManager>(); splash && splash->filler) {
            shot.splashShown = true;
            shot.barFill = splash->filler->fillAmount();
            shot.bar = ScreenRectOf(&splash->filler->gameObject());
        }
        if (engine::BannerView* banner = world.FindObjectOfType<engine::BannerView>()) {
            shot.bannerShown = true;
            shot.banner = ScreenRectOf(&banner->strip()->gameObject());
        }
    };
    shot.exitCode = DesktopGame::Run(options, [](const std::string&) {});
    shot.picture = Picture::Load(file);
    return shot;
}

// The first level's interstitial mid-count-down (the interstitial timer pushed short), the cash
// panel's rewarded ad after the third level at its reward (two levels played headless first, in
// the same data directory), and the banner during level 1.
class WindowGameAds : public testing::Test {
protected:
    // Takes all the shots once for the whole suite, since each one is a full run of the game; the
    // tests then only read them. Each scenario has its own data folder, so no run starts from
    // another's progress unless that is wanted.
    static void SetUpTestSuite() {
        // Leaves every pointer null, which is what SetUp looks for.
        if (!engine::DesktopApp::DisplayAvailable()) return;
        dirs_ = new TempDir;
        banner_ = new AdShot(Shoot(dirs_->Path() / "banner", kBannerFrame));
        interstitial_ = new AdShot(Shoot(dirs_->Path() / "interstitial", kInterstitialFrame, "", false, kAdTimer));
        // These two levels have to be finished before the window opens on the same folder, because
        // the frame chosen for the reward counts from the progress they store.
        HeadlessGame::Options twoLevels;
        twoLevels.autoplay = true;
        twoLevels.levels = 2;
        twoLevels.dataDir = dirs_->Path() / "rewarded";
        HeadlessGame::Play(twoLevels, [](const std::string&) {});
        rewarded_ = new AdShot(Shoot(dirs_->Path() / "rewarded", kRewardFrame));
        consent_ = new AdShot(Shoot(dirs_->Path() / "consent", 20, "gdpr"));
        splash_ = new AdShot(Shoot(dirs_->Path() / "splash", kSplashFrame, "", true));
    }
    // Also runs when no display was there: deleting a null pointer has no effect.
    static void TearDownTestSuite() {
        delete banner_;
        delete interstitial_;
        delete rewarded_;
        delete consent_;
        delete splash_;
        delete dirs_;
        banner_ = interstitial_ = rewarded_ = consent_ = splash_ = nullptr;
        dirs_ = nullptr;
    }
    void SetUp() override {
        // The shots are made in one go, so the banner's pointer speaks for all of them.
        if (banner_) return;
        // With this variable set, a missing display fails the test instead of skipping it, so a
        // run meant to have a display cannot pass without having looked at anything.
        if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) FAIL() << "no display could open under xvfb-run";
        GTEST_SKIP() << "no display: the app.window_xvfb CTest entry runs this under xvfb-run";
    }

    // Frames of a fresh fixed-step autoplay run whose first screen is closed at once: the banner is
    // up from about 460; with the interstitial timer at kAdTimer, level 1's interstitial comes at
    // about 613. After two headless levels, level 4's first stop has the cash panel's rewarded ad
    // open at 999, paying at 1299; the finger closes it at about 1330.
    static constexpr int kBannerFrame = 520;
    static constexpr int kAdTimer = 5;  // seconds: level 1 ends after more than that
    // 87 frames after the ad comes, about 1.45 s at 60 frames a second, with the count-down still
    // going.
    static constexpr int kInterstitialFrame = 700;
    // Between the payment at 1299 and the close at about 1330, with some 15 frames to spare on
    // either side. A change to the ad's length or the level's timing moves this window.
    static constexpr int kRewardFrame = 1315;

    static inline TempDir* dirs_ = nullptr;
    static inline AdShot* banner_ = nullptr;
    static inline AdShot* interstitial_ = nullptr;
    static inline AdShot* rewarded_ = nullptr;
    static inline AdShot* consent_ = nullptr;
    static inline AdShot* splash_ = nullptr;
    static constexpr int kSplashFrame = 330;  // 5.5 s: the bar, filling since 2 s, is part-way
};

// As bytes 255, 209, 64; with the tolerance of 24 used below, a green value from 185 to 233 still
// matches.
const Color kGold{1, 0.82f, 0.25f, 1};

TEST_F(WindowGameAds, TheInterstitialCoversTheGameWithItsCountDownAndAWaitingCloseButton) {
    const AdShot& s = *interstitial_;
    ASSERT_EQ(s.exitCode, 0);
    ASSERT_TRUE(s.adOpen) << "no ad on screen at frame " << kInterstitialFrame;
    EXPECT_EQ(s.kind, engine::AdView::Kind::Interstitial);
    // The remaining quarter leaves room for what the ad draws on top of its backdrop.
    EXPECT_GT(s.picture.Share(s.screen, {0.10f, 0.16f, 0.38f, 1}), 0.75f) << "the backdrop over the whole screen";
    // Digits fill little of their rectangle, so a small share is enough, and the wider tolerance
    // lets in pixels blended at their edges.
    EXPECT_GT(s.picture.Share(s.countDown, kGold, 24), 0.02f) << "the count-down's digits";
    // This grey is 140, 140, 153, far more than the default tolerance of 8 from white, so a button
    // that had already turned white would fail here.
    EXPECT_GT(s.picture.Share(s.closeButton, {0.55f, 0.55f, 0.6f, 1}), 0.6f) << "the close button, not yet usable";
}

TEST_F(WindowGameAds, TheRewardedAdShowsRewardEarnedAndAUsableCloseButton) {
    const AdShot& s = *rewarded_;
    ASSERT_EQ(s.exitCode, 0);
    ASSERT_TRUE(s.adOpen) << "no ad on screen at frame " << kRewardFrame;
    EXPECT_EQ(s.kind, engine::AdView::Kind::Rewarded);
    EXPECT_TRUE(s.rewardEarned);
    EXPECT_GT(s.picture.Share(s.screen, {0.30f, 0.10f, 0.45f, 1}), 0.75f);
    EXPECT_GT(s.picture.Share(s.rewardLine, {0.45f, 1, 0.45f, 1}, 24), 0.08f) << "\"Reward earned\" in green";
    EXPECT_GT(s.picture.Share(s.closeButton, Color::white()), 0.6f) << "the close button, white once usable";
}

TEST_F(WindowGameAds, TheBannerIsABlackStripAlongTheBottomUnderTheGame) {
    const AdShot& s = *banner_;
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_FALSE(s.adOpen);
    ASSERT_TRUE(s.bannerShown) << "no banner at frame " << kBannerFrame;
    EXPECT_LT(s.banner.min.y, 1.0f) << "at the bottom";
    EXPECT_NEAR(s.banner.width(), static_cast<float>(s.picture.width), 1.0f) << "across the screen";
    EXPECT_GT(s.picture.Share(s.banner, Color::black(), 4), 0.7f);
    // Reaches from 5 pixels below the strip's top to 1 above it. With Share's border left out, a
    // top at 168 means rows 164 and 166 are read.
    const UiRect edge{{s.banner.min.x, s.banner.max.y - 5}, {s.banner.max.x, s.banner.max.y + 1}};
    EXPECT_GT(s.picture.Share(edge, kGold, 24), 0.3f) << "its gold top edge";
    // Starts 10 pixels up to stay clear of the gold edge, and takes a band of about 190 pixels
    // over the full width.
    const UiRect above{{0, s.banner.max.y + 10}, {static_cast<float>(s.picture.width), s.banner.max.y + 200}};
    EXPECT_LT(s.picture.Share(above, Color::black(), 4), 0.3f) << "the game above it";
}

TEST_F(WindowGameAds, InTheConsentRegionTheDialogAsksOverTheGameWithAcceptAndDecline) {
    const AdShot& s = *consent_;
    ASSERT_EQ(s.exitCode, 0);
    ASSERT_TRUE(s.consentShown) << "no consent dialog on a first start in the consent region";
    EXPECT_FALSE(s.adOpen);
    EXPECT_GT(s.picture.Share(s.accept, {0.13f, 0.55f, 0.25f, 1}), 0.6f) << "the green Accept button";
    EXPECT_GT(s.picture.Share(s.decline, {0.85f, 0.85f, 0.87f, 1}), 0.6f) << "the grey Decline button";
    EXPECT_GT(s.picture.Share(s.accept, Color::white(), 24), 0.01f) << "its label";
    // A band 120 pixels high, starting 10 below the card's top edge, which should hold the title
    // and otherwise plain card.
    const UiRect top{{s.card.min.x, s.card.max.y - 130}, {s.card.max.x, s.card.max.y - 10}};
    EXPECT_GT(s.picture.Share(top, Color::white()), 0.6f) << "the white card";
    EXPECT_GT(s.picture.Share(top, {0.1f, 0.1f, 0.1f, 1}, 40), 0.02f) << "its dark title";
}

TEST_F(WindowGameAds, TheSplashShowsItsBarPartWayWhileTheServicesStart) {
    const AdShot& s = *splash_;
    ASSERT_EQ(s.exitCode, 0);
    ASSERT_TRUE(s.splashShown) << "no splash at frame " << kSplashFrame;
    // Both bounds are fatal because the two rectangles below need a filled and an empty part wide
    // enough to sample.
    ASSERT_GT(s.barFill, 0.1f);
    ASSERT_LT(s.barFill, 0.9f);
    // Where the fill should end on screen: a bar starting at 100 and 400 wide, half full, gives
    // 300. Green is then looked for up to 296 and its absence from 304, so the blended edge counts
    // for neither.
    const float edge = s.bar.min.x + s.bar.width() * s.barFill;
    const UiRect filled{s.bar.min, {edge - 4, s.bar.max.y}};
    const UiRect empty{{edge + 4, s.bar.min.y}, s.bar.max};
    EXPECT_GT(s.picture.Share(filled, {0.30f, 0.85f, 0.39f, 1}, 10), 0.8f) << "green up to the fill";
    EXPECT_LT(s.picture.Share(empty, {0.30f, 0.85f, 0.39f, 1}, 10), 0.1f) << "not beyond it";
    // Placed relative to the bar, 300 to 560 pixels above its top, so moving either the bar or the
    // title in the layout calls for new offsets.
    const UiRect title{{s.bar.min.x, s.bar.max.y + 300}, {s.bar.max.x, s.bar.max.y + 560}};
    EXPECT_GT(s.picture.Share(title, {1, 0.82f, 0.25f, 1}, 24), 0.03f) << "the gold title above";
}

}  // namespace
#endif
