// The game in a window, judged by the screenshots it writes. These need a display: the
// app.window_xvfb CTest entry runs them under xvfb-run (and fails when it cannot open one);
// run directly without a display they are skipped.
#ifdef RAGRAIL_DESKTOP
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stdlib.h>
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/DesktopGame.h"
#include "app/WindowPicture.h"
#include "characters/CharacterFreeze.h"
#include "characters/CharacterStates.h"
#include "common/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectFrame.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "ui/CashManager.h"
#include "ui/ShopItem.h"
#include "ui/ShopTutorial.h"
#include "ui/TutorialOnboarding.h"
#include "ui/UIManager.h"
#include "ui/UI_ChapterSelection.h"
#include "ui/UI_HudMain.h"
#include "ui/UI_LevelComplete.h"
#include "ui/UI_Shop.h"
#include "weapons/AimController.h"
#include "weapons/FreezingHand.h"
#include "weapons/HitController.h"
#include "weapons/LaserBeam.h"
#include "weapons/ProjectileEffect.h"
#include "weapons/SlimeController.h"
#include "weapons/StretchyStick.h"
#include "weapons/TargetObject.h"
#include "weapons/WhipController.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

// What the scene held when the window closed, next to the last frame's picture.
struct Shot {
    // Stays -1 until Run has returned, so a shot that was never taken cannot pass the check for
    // exit code 0.
    int exitCode = -1;
    Png png;
    // False when the scene had no skybox at the close; `sky` then still holds its default and must
    // not be compared with pixels.
    bool haveSky = false;
    Color sky;
    // Set together with the colour and the two points below, which mean nothing while this is
    // false.
    bool stickOut = false;
    Color stickColor;
    Vec3 stickFrom, stickTo;  // screen points, pixels from the bottom-left
};

// The run's first screen is the chapter panel; these pictures are of play, so it is closed at once
// (closing it in any way starts the level).
void CloseChapters(engine::Engine& engine) {
    // With no such panel in the world the loop does nothing, so the call does not depend on the
    // panel being there.
    for (UI_ChapterSelection* panel : engine.world().FindObjectsOfType<UI_ChapterSelection>()) panel->ClosePanel();
}

// Plays the game once for `frames` frames and brings back the picture together with the scene
// facts needed to judge it. The expected colours and positions are read from the live scene, so
// the tests follow the level's own materials instead of repeating their values.
Shot RunGame(bool heldDrag, int frames) {
    TempDir dir;
    const fs::path file = dir.Path() / "shot.png";
    std::vector<std::string> args{"--screenshot", file.string(), "--frames", std::to_string(frames), "--hidden"};
    std::string error;
    DesktopGame::Options options;
    // Consume takes the options it knows out of `args`; the check below that nothing is left over
    // catches a misspelt or unknown option before its absence could spoil the picture.
    options.desktop = engine::DesktopOptions::Consume(args, error);
    EXPECT_TRUE(error.empty() && args.empty()) << error;
    options.heldDrag = heldDrag;
    // The data directory lies inside this run's temporary one, so no progress is carried from one
    // run to the next.
    options.dataDir = dir.Path() / "data";
    options.beforeFrame = [](engine::Engine& engine, int frame) {
        if (frame == 1) CloseChapters(engine);
    };
    options.desktop.installAudio = false;
    options.skipSplash = true;  // the pictures are of the level
    Shot shot;
    // Runs inside DesktopGame::Run while the world can still be searched. It writes into `shot` by
    // reference, which is why `shot` is declared before it.
    options.afterRun = [&shot](engine::Engine& engine) {
        // The comma puts both assignments under the one `if`, so the flag and the colour are set
        // together or not at all.
        if (const auto sky = engine::RenderSettings::skybox()) shot.haveSky = true, shot.sky = sky->color;
        const engine::Camera* camera = engine::Camera::main();
        for (StretchyStick* stick : engine.world().FindObjectsOfType<StretchyStick>()) {
            // Takes in only a stick that is in use and can be projected. Should several pass, the
            // last one found overwrites the others.
            if (!stick->isActiveAndEnabled() || !stick->_isDeployed || !stick->stickTransform || !camera) continue;
            const auto* mesh = stick->stickTransform->gameObject().GetComponentInChildren<engine::MeshRenderer>();
            if (!mesh || !mesh->sharedMaterial()) continue;
            shot.stickOut = true;
            shot.stickColor = mesh->sharedMaterial()->color;
            // Projected here because the camera belongs to the running scene; after Run only the
            // stored screen points are used.
            shot.stickFrom = camera->WorldToScreenPoint(stick->GetGunPosition());
            shot.stickTo = camera->WorldToScreenPoint(stick->_endPoint);
        }
    };
    shot.exitCode = DesktopGame::Run(options, [](const std::string&) {});
    // Loaded into memory before returning, since the file lies in `dir`, which goes away at the
    // end of this function.
    shot.png = Png::Load(file);
    return shot;
}

// The points of the stick's screen segment away from its two ends (the gun, the body it holds).
std::vector<std::pair<int, int>> AlongTheStick(const Shot& shot) {
    std::vector<std::pair<int, int>> points;
    // Steps 4 to 16 of 20 give t from 0.2 to 0.8, 13 points in all. The fifth at each end is left
    // out.
    for (int step = 4; step <= 16; ++step) {
        const float t = static_cast<float>(step) / 20.0f;
        const Vec3 p = shot.stickFrom + (shot.stickTo - shot.stickFrom) * t;
        // Screen points count up from the bottom and picture rows down from the top, so y is
        // turned over: in a picture 1280 high, p.y = 0.5 becomes row 1279. The floor comes before
        // the cast so that -0.3 becomes -1, which is outside, where a plain cast would give 0.
        const int x = static_cast<int>(std::floor(p.x)), y = shot.png.height - 1 - static_cast<int>(std::floor(p.y));
        // Points outside the picture are dropped, so the result can be shorter than 13; the caller
        // checks how many are left.
        if (shot.png.Inside(x, y)) points.push_back({x, y});
    }
    return points;
}

// The first second of level 1 at rest, and 150 frames with a finger holding a character.
class WindowGame : public testing::Test {
protected:
    // Runs once before the suite's tests, which share these two runs and only read them. Without a
    // display both pointers stay null, and SetUp turns that into a skip or a failure.
    static void SetUpTestSuite() {
        if (!engine::DesktopApp::DisplayAvailable()) return;
        rest_ = new Shot(RunGame(false, 60));
        drag_ = new Shot(RunGame(true, 150));
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also holds when no display was available
        // and nothing was allocated.
        delete rest_;
        delete drag_;
        rest_ = drag_ = nullptr;
    }
    // A fatal failure or a skip here keeps the test body from running, which is what lets the
    // bodies dereference rest_ and drag_ without checking them.
    void SetUp() override {
        if (rest_) return;
        if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) FAIL() << "no display could open under xvfb-run";
        GTEST_SKIP() << "no display: the app.window_xvfb CTest entry runs this under xvfb-run";
    }

    // Static because the suite-wide set-up is static and each test gets a fresh fixture object;
    // `inline` lets them be defined inside the class.
    static inline Shot* rest_ = nullptr;
    static inline Shot* drag_ = nullptr;
};

TEST_F(WindowGame, WritesThePortraitScreenshot) {
    for (const Shot* shot : {rest_, drag_}) {
        EXPECT_EQ(shot->exitCode, 0);
        EXPECT_EQ(shot->png.width, 720);
        EXPECT_EQ(shot->png.height, 1280);
    }
}

// Catches a window that closed properly but drew nothing except a clear colour.
TEST_F(WindowGame, FirstFramesAreNotOneColour) {
    ASSERT_FALSE(rest_->png.rgb.empty());
    std::set<std::tuple<int, int, int>> colours;
    // Every fourth pixel both ways is enough: a 720 x 1280 picture gives 180 x 320 = 57600
    // samples.
    for (int y = 0; y < rest_->png.height; y += 4)
        for (int x = 0; x < rest_->png.width; x += 4) {
            const Rgb p = rest_->png.At(x, y);
            colours.insert({p.r, p.g, p.b});
        }
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(WindowGame, ShowsTheLevelsSkyColourAtTheTop) {
    ASSERT_TRUE(rest_->haveSky) << "the level set no sky material";
    ASSERT_FALSE(rest_->png.rgb.empty());
    // `looked` is counted in the loop's own step, so the share below stays right if the picture's
    // size or the stride changes. At 720 x 1280 it reaches 128 rows x 360 columns = 46080.
    int sky = 0, looked = 0;
    for (int y = 0; y < rest_->png.height / 5; y += 2)
        for (int x = 0; x < rest_->png.width; x += 2, ++looked)
            if (Distance(rest_->png.At(x, y), rest_->sky) <= 2) ++sky;
    // Three fifths rather than all of it leaves room for things that stand in front of the sky,
    // such as the HUD. With 46080 pixels looked at, more than 27648 must match.
    EXPECT_GT(sky, looked * 3 / 5) << "pixels of the sky material's colour in the top fifth";
}

TEST_F(WindowGame, DrawsGeometryInTheMiddle) {
    ASSERT_FALSE(rest_->png.rgb.empty());
    const Png& png = rest_->png;
    int drawn = 0, looked = 0;
    std::set<std::tuple<int, int, int>> colours;
    // The middle fifth of the height and the middle half of the width: rows 512 to 767 and columns
    // 180 to 539 of a 720 x 1280 picture.
    for (int y = png.height * 2 / 5; y < png.height * 3 / 5; y += 2)
        for (int x = png.width / 4; x < png.width * 3 / 4; x += 2, ++looked) {
            const Rgb p = png.At(x, y);
            // A sky pixel still counts in `looked` through the loop header, so it lowers the share
            // of drawn pixels.
            if (OnSkyRamp(p, rest_->sky)) continue;
            ++drawn;
            // Dividing by 8 leaves 32 steps per channel, so a smooth change of light on one
            // surface adds few colours: 200 and 207 both become 25.
            colours.insert({p.r / 8, p.g / 8, p.b / 8});
        }
    EXPECT_GT(drawn, looked / 2) << "the middle of the frame shows the stage, not the sky";
    EXPECT_GT(colours.size(), 12u) << "characters and props, not one flat ground";
}

TEST_F(WindowGame, HeldDragShowsTheStickAlongIt) {
    // Must come first: without a stick the colour and the end points are only defaults, and the
    // comparisons below would say nothing.
    ASSERT_TRUE(drag_->stickOut) << "no rope weapon had its stick out when the window closed";
    ASSERT_FALSE(drag_->png.rgb.empty());
    const auto points = AlongTheStick(*drag_);
    ASSERT_GE(points.size(), 8u) << "the stick runs off screen";
    int onStick = 0, before = 0;
    for (const auto& [x, y] : points) {
        if (LitShadeOf(drag_->png.At(x, y), drag_->stickColor)) ++onStick;
        // The same places are looked up in the picture without a finger. If they already had the
        // stick's colour, finding it in the drag picture would prove nothing.
        if (LitShadeOf(rest_->png.At(x, y), drag_->stickColor)) ++before;
    }
    // One point may miss, for instance where something passes in front: with all 13 on screen, 12
    // must match.
    EXPECT_GE(onStick, static_cast<int>(points.size()) - 1) << "pixels of the stick's colour along it";
    EXPECT_LE(before, 2) << "the same pixels before any drag were not the stick's colour";
}

// ---- the other weapons in use ----

// A weapon played by the autoplay in the window until a moment worth showing; then the game's
// clock stops (time scale 0) and the weapon's controllers are switched off (the finger goes on
// playing), so the last frame, the screenshot, still shows that moment. What to look for is taken
// from the scene when the window closes.
struct WeaponShot {
    int exitCode = -1;
    // Tells a moment that never came from one whose picture turned out wrong; `points` and
    // `colour` are filled only when this is true.
    bool reached = false;
    Png png;
    // Stays empty when the look no longer finds its object at the close; Expect treats that as a
    // failure.
    std::vector<Vec3> points;  // screen points (pixels from the bottom left) where `colour` must show
    Color colour;
};

using Moment = std::function<bool(engine::Engine&)>;
using Look = std::function<void(engine::Engine&, WeaponShot&)>;

// Disables the component on every object that has it but leaves the objects active. Afterwards
// isActiveAndEnabled is false for them while activeInHierarchy can still be true, a difference the
// look-ups below rely on.
template <class T>
void SwitchOff(engine::Engine& engine) {
    for (T* t : engine.world().FindObjectsOfType<T>()) t->SetEnabled(false);
}

// HitController is not in this list, and the punch test depends on that: its look finds the arm
// through Active, which passes over disabled components. Adding it here would leave that test
// without a point to check.
void HoldStill(engine::Engine& engine) {
    SwitchOff<WhipController>(engine);
    SwitchOff<StretchyStick>(engine);
    SwitchOff<TargetObject>(engine);
    SwitchOff<SlimeController>(engine);
    SwitchOff<AimController>(engine);
    SwitchOff<FreezingHand>(engine);
    SwitchOff<LaserBeam>(engine);
}

// The moment is tried before each frame until it first holds; the frames left over then draw the
// held scene, and the look runs on that same scene at the end. `frames` is therefore the time
// limit for the moment to come, not the time at which it is expected.
WeaponShot RunWeapon(WeaponType weapon, const Moment& moment, const Look& look, int frames = 420) {
    TempDir dir;
    const fs::path file = dir.Path() / "shot.png";
    std::vector<std::string> args{"--screenshot", file.string(), "--frames", std::to_string(frames), "--hidden"};
    std::string error;
    DesktopGame::Options options;
    options.desktop = engine::DesktopOptions::Consume(args, error);
    options.autoplay = true;
    options.weapon = weapon;
    options.dataDir = dir.Path() / "data";
    options.desktop.installAudio = false;
    options.skipSplash = true;  // the pictures are of the level
    WeaponShot shot;
    // Capturing by reference is fine because Run calls both hooks before it returns, while `shot`,
    // `moment` and `look` are still alive.
    options.beforeFrame = [&](engine::Engine& engine, int frame) {
        if (frame == 1) CloseChapters(engine);  // the finger would watch a chapter's ad first
        // Once reached, the moment is not asked again. This matters for a moment that keeps count
        // between calls, and for one whose answer changes after HoldStill.
        if (shot.reached || !moment(engine)) return;
        shot.reached = true;
        engine::Time::SetTimeScale(0);
        HoldStill(engine);
    };
    options.afterRun = [&](engine::Engine& engine) {
        // Not called for a moment that never came, so the look may assume the held scene.
        if (shot.reached) look(engine, shot);
    };
    shot.exitCode = DesktopGame::Run(options, [](const std::string&) {});
    // The time scale is set through a static call and not on this run's engine, so it is put back
    // for whatever runs next in the same process.
    engine::Time::SetTimeScale(1);
    shot.png = Png::Load(file);
    // For a person to look at them: RAGRAIL_SHOT_DIR=/some/folder keeps each picture there.
    if (const char* keep = std::getenv("RAGRAIL_SHOT_DIR")) {
        // Taking an error code instead of an exception means that a missing folder or a failed
        // copy does not fail the test.
        std::error_code ec;
        // The weapon and the test's name together make the file name, so the tests that share the
        // freezing hand do not overwrite each other's pictures. A picture from an earlier run is
        // replaced.
        fs::copy_file(file,
                      fs::path(keep) / (engine::EnumName(weapon) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"),
                      fs::copy_options::overwrite_existing, ec);
    }
    return shot;
}

// Needs a main camera, so it can be called only while the scene is alive, as the looks do.
Vec3 ScreenOf(Vec3 world) { return engine::Camera::main()->WorldToScreenPoint(world); }

// A pixel of the colour within a few pixels of each point (the things are small and lit).
int PointsShowing(const WeaponShot& shot, int radius = 3) {
    // Counts points, not pixels: the search stops at a point's first match, so a large patch of
    // colour around one point still counts once. With radius 3 each point has a square of 7 x 7
    // pixels to match in.
    int showing = 0;
    for (const Vec3& p : shot.points) {
        bool found = false;
        // Rows are turned over as in AlongTheStick, from counting up from the bottom to counting
        // down from the top.
        const int cx = static_cast<int>(std::floor(p.x)), cy = shot.png.height - 1 - static_cast<int>(std::floor(p.y));
        for (int dy = -radius; dy <= radius && !found; ++dy)
            for (int dx = -radius; dx <= radius && !found; ++dx)
                if (shot.png.Inside(cx + dx, cy + dy) && (LitShadeOf(shot.png.At(cx + dx, cy + dy), shot.colour) ||
                                                          Distance(shot.png.At(cx + dx, cy + dy), shot.colour) <= 40))
                    found = true;
        if (found) ++showing;
    }
    return showing;
}

// Points along a screen segment away from its ends.
void Along(Vec3 from, Vec3 to, std::vector<Vec3>& out) {
    // Appends 13 points from 20 % to 80 % of the way and keeps what `out` already holds. Unlike
    // AlongTheStick it does not drop points off the screen; those simply fail to show in
    // PointsShowing.
    for (int step = 4; step <= 16; ++step) out.push_back(from + (to - from) * (static_cast<float>(step) / 20.0f));
}

template <class T>
T* Active(engine::Engine& engine) {
    // Returns the first one in use, or null. After HoldStill it no longer finds the types switched
    // off there.
    for (T* t : engine.world().FindObjectsOfType<T>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

class WindowGameWeapons : public testing::Test {
protected:
    // Nothing is shared here: each test plays a game of its own, because each one stops at a
    // different moment.
    void SetUp() override {
        if (engine::DesktopApp::DisplayAvailable()) return;
        if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) FAIL() << "no display could open under xvfb-run";
        GTEST_SKIP() << "no display: the app.window_xvfb CTest entry runs this under xvfb-run";
    }
    // The assertions go from cause to effect, so the message names the first thing that went
    // wrong. ASSERT leaves only this function, not the test, so it has to be the test's last call.
    static void Expect(const WeaponShot& shot, const char* what) {
        ASSERT_EQ(shot.exitCode, 0) << what;
        ASSERT_TRUE(shot.reached) << what << ": the moment never came";
        ASSERT_FALSE(shot.png.rgb.empty()) << what;
        ASSERT_GE(shot.points.size(), 1u) << what;
        // Half of the points, rounded up, must show: 7 of 13, 2 of 3, or the only one there is.
        EXPECT_GE(PointsShowing(shot), static_cast<int>(shot.points.size() + 1) / 2) << what;
    }
};

TEST_F(WindowGameWeapons, TheWhipsLashReachesTheCharacter) {
    // Serves both as the moment and, after the run, as the way to find the same stick again. It
    // therefore asks whether the whip's object is active and not whether the controller is
    // enabled, since HoldStill has disabled it by then.
    const auto lash = [](engine::Engine& e) -> StretchyStick* {
        WhipController* whip = nullptr;
        for (WhipController* w : e.world().FindObjectsOfType<WhipController>())
            if (w->gameObject().activeInHierarchy()) whip = w;
        StretchyStick* stick = whip ? whip->stretchyStick.get() : nullptr;
        return stick && stick->_isDeployed && whip->dragging ? stick : nullptr;
    };
    const WeaponShot shot = RunWeapon(
        WeaponType::Whip, [&](engine::Engine& e) { return lash(e) != nullptr; },
        [&](engine::Engine& e, WeaponShot& s) {
            StretchyStick* stick = lash(e);
            // Leaves `points` empty, which Expect reports as a failure instead of the look
            // following a null pointer.
            if (!stick) return;
            s.colour = stick->stickTransform->gameObject()
                           .GetComponentInChildren<engine::MeshRenderer>()
                           ->sharedMaterial()
                           ->color;
            // Both ends are projected first and the points spread on the screen, so they are
            // evenly spaced in the picture and not in the world.
            Along(ScreenOf(stick->GetGunPosition()), ScreenOf(stick->_endPoint), s.points);
        });
    Expect(shot, "the whip's lash");
}

TEST_F(WindowGameWeapons, ThePunchsArmIsOut) {
    const auto glove = [](engine::Engine& e) -> engine::GameObject* {
        auto* punch = Active<HitController>(e);
        // The arm counts as out once its z scale reaches 5; below that the moment has not come
        // yet.
        if (!punch || !punch->ObjToScale || punch->ObjToScale->localScale().z < 5) return nullptr;
        // Looks the glove up by its path below the scaled object; a missing node gives null, the
        // same answer as an arm that is not out.
        engine::SceneNode* g = punch->ObjToScale->Find("Tip/Glove");
        return g ? &g->gameObject() : nullptr;
    };
    const WeaponShot shot = RunWeapon(
        WeaponType::Punch, [&](engine::Engine& e) { return glove(e) != nullptr; },
        [&](engine::Engine& e, WeaponShot& s) {
            engine::GameObject* g = glove(e);
            if (!g) return;
            s.colour = g->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
            // A single point, so Expect passes only if the glove's colour is found right there.
            s.points.push_back(ScreenOf(g->transform().position()));
        });
    Expect(shot, "the punch's glove out on its arm");
}

TEST_F(WindowGameWeapons, TheSlimeIsInFlight) {
    const auto ball = [](engine::Engine& e) -> engine::GameObject* {
        // A ball counts only when it is more than 2 units from the camera, so one that has just
        // left the hand does not stop the clock.
        for (ProjectileEffect* p : e.world().FindObjectsOfType<ProjectileEffect>())
            if ((p->transform().position() - engine::Camera::main()->transform().position()).Magnitude() > 2)
                return &p->gameObject();
        return nullptr;
    };
    const WeaponShot shot = RunWeapon(
        WeaponType::SlimeGun, [&](engine::Engine& e) { return ball(e) != nullptr; },
        [&](engine::Engine& e, WeaponShot& s) {
            engine::GameObject* b = ball(e);
            if (!b) return;
            s.colour = b->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial()->color;
            s.points.push_back(ScreenOf(b->transform().position()));
        });
    Expect(shot, "the slime ball in flight");
}

TEST_F(WindowGameWeapons, TheSprayAndBeamAreOnACharacter) {
    // Answers by different rules before and after HoldStill. While the laser is enabled it must be
    // showing and some character must be frozen; once it is disabled, an enabled line on an active
    // object is enough. Without the second way the look would find nothing after the moment.
    const auto beam = [](engine::Engine& e) -> LaserBeam* {
        auto* laser = Active<LaserBeam>(e);
        if (!laser) {  // switched off at the moment: it keeps drawing what it drew then
            for (LaserBeam* off : e.world().FindObjectsOfType<LaserBeam>())
                if (off->gameObject().activeInHierarchy()) laser = off;
            auto* line = laser ? laser->GetComponent<engine::LineRenderer>() : nullptr;
            return line && line->enabled() ? laser : nullptr;
        }
        if (!laser->showing()) return nullptr;
        // A beam that merely shows may not have hit anything yet; a frozen character is the sign
        // that it has.
        for (CharacterStates* c : e.world().FindObjectsOfType<CharacterStates>())
            if (c->currentState == CharacterState::Frozen) return laser;
        return nullptr;
    };
    const WeaponShot shot = RunWeapon(
        WeaponType::FreezingHand, [&](engine::Engine& e) { return beam(e) != nullptr; },
        [&](engine::Engine& e, WeaponShot& s) {
            LaserBeam* laser = beam(e);
            if (!laser) return;
            auto* line = laser->GetComponent<engine::LineRenderer>();
            // Both ends of the line are read below, so fewer than two positions leave nothing to
            // look for.
            if (!line || line->positionCount() < 2) return;
            // The line's colour halfway along times the material's colour, as the expected colour
            // of the middle part that Along samples.
            s.colour = line->ColorAt(0.5f) * line->sharedMaterial()->color;
            Along(ScreenOf(line->GetPosition(0)), ScreenOf(line->GetPosition(1)), s.points);
        });
    Expect(shot, "the freezing hand's beam");
}

TEST_F(WindowGameWeapons, TheIceStatueStands) {
    // The first freeze that holds a baked object supplies the statue. Neither this nor the look
    // depends on an enabled component.
    const auto statue = [](engine::Engine& e) -> engine::GameObject* {
        for (CharacterFreeze* f : e.world().FindObjectsOfType<CharacterFreeze>())
            if (f->bakedObj) return f->bakedObj.get();
        return nullptr;
    };
    const WeaponShot shot = RunWeapon(
        WeaponType::FreezingHand, [&](engine::Engine& e) { return statue(e) != nullptr; },
        [&](engine::Engine& e, WeaponShot& s) {
            engine::GameObject* b = statue(e);
            if (!b) return;
            s.colour = b->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
            const auto bounds = b->GetComponent<engine::Collider>()->bounds();
            // Three heights on the statue's vertical axis: f - 0.5 gives -0.2, 0 and 0.2 of the
            // height, so a statue 2 units tall is sampled 0.4 below its centre, at it and 0.4
            // above.
            for (float f : {0.3f, 0.5f, 0.7f})
                s.points.push_back(ScreenOf(bounds.center + Vec3{0, (f - 0.5f) * bounds.size().y, 0}));
        });
    Expect(shot, "the ice statue");
}

TEST_F(WindowGameWeapons, TheStatuesPiecesFly) {
    // Pieces are recognised as root objects with this exact name and a collider, so renaming them
    // or giving them a parent would keep the moment from coming.
    const auto pieces = [](engine::Engine& e) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* root : e.world().Roots())
            if (root->name == "Chunk" && root->GetComponent<engine::Collider>()) out.push_back(root);
        return out;
    };
    const WeaponShot shot = RunWeapon(
        WeaponType::FreezingHand,
        [&](engine::Engine& e) {
            // A few frames into the flight, once the pieces have left the statue's place.
            static int since = 0;
            // Counts frames in a row that have pieces and starts again at 0 when there are none,
            // so the moment is the sixth such frame. The count outlives the call because it is
            // static, and a new run's first frame without pieces clears it.
            since = pieces(e).empty() ? 0 : since + 1;
            return since >= 6;
        },
        [&](engine::Engine& e, WeaponShot& s) {
            for (engine::GameObject* chunk : pieces(e)) {
                // Each piece overwrites the colour, so the last one's is used for all the points;
                // this works as long as the pieces share a material colour.
                s.colour = chunk->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
                s.points.push_back(ScreenOf(chunk->GetComponent<engine::Collider>()->bounds().center));
            }
        });
    Expect(shot, "the statue's flying pieces");
}

// --- the menus in the window ---

using FrameHook = std::function<void(engine::Engine&, int frame)>;

// `frames` fixed frames of the game; `hook` runs before each; the last frame as a picture. The
// store starts at `levelsPlayed` completed levels.
Png RunMenus(int frames, FrameHook hook, bool closeChapters = true, int levelsPlayed = 0) {
    TempDir dir;
    const fs::path file = dir.Path() / "menus.png";
    // The fixed step ties the game's time to the frame count and not to the machine's speed, so a
    // hook's frame number always means the same point in an animation.
    std::vector<std::string> args{"--screenshot",         file.string(), "--frames",
                                  std::to_string(frames), "--hidden",    "--fixed-step"};
    std::string error;
    DesktopGame::Options options;
    options.desktop = engine::DesktopOptions::Consume(args, error);
    EXPECT_TRUE(error.empty() && args.empty()) << error;
    options.dataDir = dir.Path() / "data";
    if (levelsPlayed > 0) {
        // Written before Run and into the directory the run is given, so the game finds the value
        // when it starts. At 0 nothing is written and the game begins with an empty store.
        fs::create_directories(*options.dataDir);
        engine::StoreOpener::Open(*options.dataDir)->SetInt("levelsPlayed", levelsPlayed);
    }
    options.desktop.installAudio = false;
    options.skipSplash = true;  // the frames count from the gameplay scene's first
    // The hook is moved into the closure, so `options` owns it for as long as the run needs it. On
    // frame 1 the chapters are closed before the hook sees the scene.
    options.beforeFrame = [hook = std::move(hook), closeChapters](engine::Engine& engine, int frame) {
        if (frame == 1 && closeChapters) CloseChapters(engine);
        hook(engine, frame);
    };
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(DesktopGame::Run(options, [](const std::string&) {}), 0);
    // For a person checking the pictures: RAGRAIL_SHOT_DIR keeps a copy named after the test.
    if (const char* keep = std::getenv("RAGRAIL_SHOT_DIR"); keep && *keep) {
        std::error_code ec;
        fs::copy_file(
            file,
            fs::path(keep) / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
            fs::copy_options::overwrite_existing, ec);
    }
    return Png::Load(file);
}

// Pixels of about this colour in a box (pixels from the top-left).
int CountNear(const Png& png, Color colour, int x0, int y0, int x1, int y1, int within = 24) {
    // The right and bottom edges are not part of the box, and places outside the picture are
    // passed over. Corners given in the wrong order make an empty box and a count of 0.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (png.Inside(x, y) && Distance(png.At(x, y), colour) <= within) ++n;
    return n;
}

// Takes 0xRRGGBB to channels from 0 to 1, fully opaque: 0xFFD23F is 255, 210, 63 and becomes about
// 1, 0.82, 0.25.
Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, 1};
}

// Null when there is no UIManager. Tests that ignore the result still fail then, since the panel's
// colours are not in the picture.
engine::GameObject* OpenPanel(UiPannels panel) {
    return UIManager::Instance ? UIManager::Instance->LoadPannel(panel) : nullptr;
}

// The canvas is laid out for 1080 x 1920; the 720 x 1280 window shows it at 2/3.
constexpr float kUi = 720.0f / 1080.0f;
// Canvas positions count from the centre, which is pixel 360 across: -110 becomes 360 - 73.3, cut
// to 286.
int ScreenX(float canvasFromCentre) { return static_cast<int>(360 + canvasFromCentre * kUi); }
// The canvas counts upwards and the picture downwards, hence the minus: 530 becomes 286 and -350
// becomes 873. For a box, the larger canvas y must therefore be given first.
int ScreenY(float canvasFromCentre) { return static_cast<int>(640 - canvasFromCentre * kUi); }

class WindowGameMenus : public testing::Test {
protected:
    void SetUp() override {
        if (engine::DesktopApp::DisplayAvailable()) return;
        if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) FAIL() << "no display could open under xvfb-run";
        GTEST_SKIP() << "no display: the app.window_xvfb CTest entry runs this under xvfb-run";
    }
};

TEST_F(WindowGameMenus, TheFirstScreenIsTheChapterPanelWithTheFirstChapterInHand) {
    // The last argument leaves the chapter panel open, unlike in the other menu tests, because the
    // panel itself is the subject.
    const Png png = RunMenus(
        30, [](engine::Engine&, int) {}, false);
    ASSERT_FALSE(png.rgb.empty());
    // The thresholds ask for part of a box, not all of it. This one has 720 x 130 = 93600 pixels,
    // of which more than 40000 must be the panel's colour.
    EXPECT_GT(CountNear(png, Hex(0x1F2A44), 0, 1150, 720, 1280, 8), 40000) << "the panel covers the scene";
    EXPECT_GT(CountNear(png, Color::white(), 240, 60, 480, 120, 30), 300) << "the title 选择章节";
    // The first chapter: light card, green bar of the weapon in hand, its dark cake icon.
    EXPECT_GT(CountNear(png, Hex(0xF4F1EA), 45, 250, 235, 300, 10), 3000) << "the first chapter's card";
    EXPECT_GT(CountNear(png, Hex(0x2DB55D), 45, 229, 235, 243, 30), 1500) << "the equipped chapter's bar";
    EXPECT_GT(CountNear(png, Hex(0x3A4256), 90, 270, 190, 385, 30), 1000) << "its weapon icon";
    // A locked chapter: white lock and yellow unlock level on the dark cover.
    EXPECT_GT(CountNear(png, Color::white(), 330, 280, 390, 360, 30), 600) << "the lock";
    EXPECT_GT(CountNear(png, Hex(0xFFD23F), 310, 380, 420, 420, 40), 150) << "LVL 3";
    EXPECT_GT(CountNear(png, Hex(0x9AA4B8), 485, 830, 675, 900, 10), 8000) << "the coming-soon card";
}

TEST_F(WindowGameMenus, TheHudAtRestShowsLevelOneTheButtonsWithIconsAndTheBalance) {
    const Png png = RunMenus(40, [](engine::Engine&, int) {});
    ASSERT_FALSE(png.rgb.empty());
    const Color white = Color::white();
    // "关卡 1" at the top middle, white on the sky.
    EXPECT_GT(CountNear(png, white, 250, 140, 470, 210, 30), 150) << "the level label's strokes";
    // The counterpart of the check above: a white background would pass that one, but it would
    // fail here.
    EXPECT_LT(CountNear(png, white, 40, 240, 200, 300, 30), 10) << "nothing white beside it";
    // The settings button top left: its dark square with the white gear in it.
    const Color dark = Hex(0x232838);
    EXPECT_GT(CountNear(png, dark, 22, 22, 112, 112, 40), 1500) << "the button's square";
    EXPECT_GT(CountNear(png, white, 40, 40, 95, 95, 30), 150) << "the gear icon";
    // The balance top right: the gold coin icon and the amount.
    EXPECT_GT(CountNear(png, Hex(0xFFD23F), 480, 27, 700, 107, 40), 200) << "the coin and the amount";
}

TEST_F(WindowGameMenus, TheBannerSlidesInFromTheRightAfterALevel) {
    const Png png = RunMenus(35, [](engine::Engine&, int frame) {
        // Raised 15 frames before the end of the run, so the picture catches the banner on its
        // way. Changing this frame, the run's length or the slide's speed moves it and upsets the
        // two counts below.
        if (frame == 20) EventManager::OnLevelComplete.Raise();
    });
    ASSERT_FALSE(png.rgb.empty());
    const Color orange = Hex(0xFF8A1F);
    // This height is measured from the canvas top, not its centre, so it is only scaled: 344 - 70
    // gives row 182 and 344 + 70 about row 276.
    const int top = static_cast<int>((344 - 70) * kUi), bottom = static_cast<int>((344 + 70) * kUi);
    EXPECT_GT(CountNear(png, orange, 600, top, 715, bottom, 30), 1500) << "the banner's right part is in";
    EXPECT_LT(CountNear(png, orange, 5, top, 200, bottom, 30), 20) << "its left edge has not reached the left yet";
}

TEST_F(WindowGameMenus, TheSettingsPanelShowsItsTitleSwitchesAndClose) {
    const Png png = RunMenus(40, [](engine::Engine&, int frame) {
        // Opened at frame 10 of 40, which leaves the panel some 30 frames to appear before the
        // picture is taken.
        if (frame == 10) OpenPanel(UiPannels::UI_SettingsPanel);
    });
    ASSERT_FALSE(png.rgb.empty());
    EXPECT_GT(CountNear(png, Hex(0xF4F1EA), 100, 700, 250, 760, 8), 6000) << "the panel's window";
    EXPECT_GT(CountNear(png, Hex(0x2B2F3A), 300, 315, 420, 365, 40), 150) << "the title 设置";
    // The button's centre, 350 and 460 on the canvas, falls on pixel 593, 333; the box reaches 30
    // pixels to each side, 3600 pixels in all.
    EXPECT_GT(CountNear(png, Hex(0xE04848), ScreenX(430 - 80) - 30, ScreenY(540 - 80) - 30, ScreenX(430 - 80) + 30,
                        ScreenY(540 - 80) + 30, 30),
              800)
        << "the red close button";
    // The sound switch's knob on the right with its green check.
    const int knobX = ScreenX(360 - 120 + 50), knobY = ScreenY(250);
    EXPECT_GT(CountNear(png, Hex(0x2DB55D), knobX - 32, knobY - 32, knobX + 32, knobY + 32, 40), 60) << "the on icon";
    EXPECT_GT(CountNear(png, Hex(0x3D7BE0), ScreenX(-200), ScreenY(-230) - 30, ScreenX(200), ScreenY(-230) + 30, 20),
              4000)
        << "the privacy button";
}

TEST_F(WindowGameMenus, TheCashPanelShowsTheCoinTheAmountAndTheAdButton) {
    const Png png = RunMenus(40, [](engine::Engine&, int frame) {
        if (frame == 10) OpenPanel(UiPannels::UI_CashPanel);
    });
    ASSERT_FALSE(png.rgb.empty());
    EXPECT_GT(
        CountNear(png, Hex(0xFFB800), ScreenX(-110) - 60, ScreenY(50) - 60, ScreenX(-110) + 60, ScreenY(50) + 60, 40),
        2000)
        << "the big coin";
    EXPECT_GT(CountNear(png, Hex(0x2B2F3A), ScreenX(0), ScreenY(50) - 40, ScreenX(230), ScreenY(50) + 40, 40), 300)
        << "+200";
    EXPECT_GT(CountNear(png, Hex(0x2DB55D), ScreenX(-200), ScreenY(-230) - 30, ScreenX(200), ScreenY(-230) + 30, 20),
              4000)
        << "the watch-an-ad button";
}

TEST_F(WindowGameMenus, TheLevelCompletePanelShowsTheWheelAndTheClaims) {
    const Png png = RunMenus(40, [](engine::Engine&, int frame) {
        // The hook runs before every frame, so the panel must be opened and initialised on one
        // frame only.
        if (frame != 10) return;
        if (engine::GameObject* panel = OpenPanel(UiPannels::UI_LevelComplete))
            panel->GetComponent<UI_LevelComplete>()->Init(0, 50);
    });
    ASSERT_FALSE(png.rgb.empty());
    // Counts a segment's colour in a box of 60 x 40 pixels around a point 20 canvas units above
    // the one given. For (-89, 244) that is columns 270 to 330 and rows 444 to 484, and 600 of its
    // 2400 pixels must match.
    const auto segment = [&](float x, float y, unsigned colour) {
        return CountNear(png, Hex(colour), ScreenX(x) - 30, ScreenY(y + 20) - 20, ScreenX(x) + 30, ScreenY(y + 20) + 20,
                         20);
    };
    EXPECT_GT(segment(-89, 244, 0xE04848), 600) << "the x5 segment";
    EXPECT_GT(segment(244, 89, 0x3D7BE0), 600) << "the right x3 segment";
    EXPECT_GT(segment(110, 235, 0x2DB55D), 600) << "the right x2 segment";
    EXPECT_GT(CountNear(png, Hex(0x2B2F3A), ScreenX(-150), ScreenY(530) - 30, ScreenX(150), ScreenY(530) + 30, 40), 200)
        << "the level's label";
    EXPECT_GT(CountNear(png, Hex(0x2DB55D), ScreenX(-200), ScreenY(-350) - 30, ScreenX(200), ScreenY(-350) + 30, 20),
              4000)
        << "the ad claim button";
}

TEST_F(WindowGameMenus, TheOneTimeOfferShowsTheWeaponsPictureNameAndChoices) {
    const Png png = RunMenus(40, [](engine::Engine&, int frame) {
        if (frame == 10) OpenPanel(UiPannels::UI_OTO);
    });
    ASSERT_FALSE(png.rgb.empty());
    // The higher edge comes first: 490 becomes row 313 and 360 row 400.
    EXPECT_GT(CountNear(png, Hex(0xFF8A1F), ScreenX(-380), ScreenY(490), ScreenX(380), ScreenY(360), 20), 20000)
        << "the header";
    EXPECT_GT(CountNear(png, Hex(0xFFD23F), ScreenX(-150), ScreenY(300), ScreenX(150), ScreenY(0), 40), 1500)
        << "the weapon's picture";
    EXPECT_GT(CountNear(png, Hex(0x2B2F3A), ScreenX(-300), ScreenY(-30), ScreenX(300), ScreenY(-110), 40), 300)
        << "the weapon's name";
    EXPECT_GT(CountNear(png, Hex(0x2DB55D), ScreenX(-200), ScreenY(-190), ScreenX(200), ScreenY(-250), 20), 4000)
        << "accept";
    EXPECT_GT(CountNear(png, Hex(0x9AA4B8), ScreenX(-200), ScreenY(-340), ScreenX(200), ScreenY(-400), 20), 4000)
        << "skip";
}

// A balance of 500: the spider rope (300) can be bought, the plunger (800) only by an ad.
TEST_F(WindowGameMenus, TheShopShowsAnAffordableAndAnUnaffordableEntry) {
    const Png png = RunMenus(40, [](engine::Engine&, int frame) {
        if (frame == 10 && CashManager::Instance) {
            // The money goes in before the shop opens, so the panel comes up with the balance
            // already there.
            CashManager::Instance->PopCash(500, nullptr);
            OpenPanel(UiPannels::UI_ShopPanel);
        }
    });
    ASSERT_FALSE(png.rgb.empty());
    // Entries from the list's top: row i centred 105 + 205 i below it; buttons 140 in from the right.
    const auto button = [&](int row, unsigned colour) {
        // Row 1 lies at 740 - 105 - 205 = 430, which puts its button in rows 323 to 383 and
        // columns 526 to 660; row 3 lies at 20, in rows 596 to 656.
        const float y = 740 - 105 - 205.0f * static_cast<float>(row);  // the list's top is 740 above the middle
        return CountNear(png, Hex(colour), ScreenX(350 - 100), ScreenY(y + 45), ScreenX(350 + 100), ScreenY(y - 45),
                         20);
    };
    EXPECT_GT(button(1, 0xFFB800), 3000) << "the spider rope's buy button";
    // The other button's colour must be missing as well, so an entry that showed both buttons
    // would not pass.
    EXPECT_LT(button(1, 0x2DB55D), 100);
    EXPECT_GT(button(3, 0x2DB55D), 3000) << "the plunger's ad button";
    EXPECT_LT(button(3, 0xFFB800), 100);
    EXPECT_GT(CountNear(png, Color::white(), 220, 50, 500, 110, 30), 300) << "the title 武器商店";
}

TEST_F(WindowGameMenus, TheFirstLevelShowsTheTapHint) {
    const Png png = RunMenus(60, [](engine::Engine&, int) {});
    ASSERT_FALSE(png.rgb.empty());
    const Color white = Color::white();
    // Canvas -140 is above -360, so the box runs from row 733 down to row 880.
    EXPECT_GT(CountNear(png, white, ScreenX(-110), ScreenY(-140), ScreenX(110), ScreenY(-360), 30), 1500)
        << "the pointing hand";
    EXPECT_GT(CountNear(png, white, ScreenX(-450), ScreenY(-400), ScreenX(450), ScreenY(-480), 30), 800) << "its words";
}

// A node's rectangle in the picture, pixels from the top-left, as the scene lays it out.
struct Area {
    // x1 and y1 lie just outside the area, as CountNear, CountDark and Span expect. An Area that
    // was never filled is empty and gives a count of 0.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
};

Area PictureArea(const engine::GameObject& object) {
    // Reads the live layout and screen height, so it is called from a frame hook and not after the
    // run. The rectangle counts up from the bottom, so its upper edge becomes y0: with a height of
    // 1280, y from 100 to 300 becomes rows 980 to 1180.
    const engine::UiRect r = engine::RectNode::FrameOf(object).Screen();
    const int h = engine::Screen::height();
    return {static_cast<int>(r.min.x), h - static_cast<int>(r.max.y), static_cast<int>(r.max.x),
            h - static_cast<int>(r.min.y)};
}

int CountNear(const Png& png, Color colour, const Area& a, int within) {
    return CountNear(png, colour, a.x0, a.y0, a.x1, a.y1, within);
}

// Pixels of the area no channel of which is above `level`.
int CountDark(const Png& png, const Area& a, int level) {
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            if (png.Inside(x, y)) {
                const Rgb p = png.At(x, y);
                // Testing the brightest channel makes a strong pure colour count as bright, even
                // though its average is low.
                if (std::max({p.r, p.g, p.b}) <= level) ++n;
            }
    return n;
}

// The leftmost to the rightmost column of the area with pixels of about that colour.
int Span(const Png& png, Color colour, const Area& a, int within) {
    // Starts with the two edges crossed, so an area without a match gives x0 - x1, never a
    // positive width. Gaps do not matter: matches at columns 100 and 150 alone give 51.
    int left = a.x1, right = a.x0 - 1;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            if (png.Inside(x, y) && Distance(png.At(x, y), colour) <= within)
                left = std::min(left, x), right = std::max(right, x);
    return right - left + 1;
}

size_t CodePoints(const std::string& text) {
    // Counts the bytes that begin a UTF-8 character by leaving out the continuation bytes, which
    // have the form 10xxxxxx. "关卡 1" has 8 bytes and gives 4.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An empty reference counts as not shown, so callers need no check of their own before asking.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

// The second level (one completed): the drag hint, its icon and its words (a glyph of about the
// font size each), where the weapons button's icon is not.
TEST_F(WindowGameMenus, TheSecondLevelShowsTheDragHintAndNoWeaponsButton) {
    Area icon, words, button;
    size_t letters = 0;
    int fontSize = 0;
    // Both start at the value that fails the test, so a hook that never got past its early return
    // cannot look like a success.
    bool hintShown = false, buttonShown = true;
    const Png png = RunMenus(
        60,
        [&](engine::Engine& engine, int frame) {
            const auto* onboarding = engine.world().FindObjectOfType<TutorialOnboarding>();
            // Measured two frames before the end, when the layout is close to what the last
            // picture shows, and while the scene still exists.
            if (frame != 58 || !onboarding || !onboarding->dragIcon || !onboarding->dragText) return;
            icon = PictureArea(*onboarding->dragIcon);
            words = PictureArea(*onboarding->dragText);
            button = PictureArea(*onboarding->weaponBtn);
            hintShown = Shown(onboarding->dragIcon) && Shown(onboarding->dragText) && !Shown(onboarding->tapIcon);
            buttonShown = Shown(onboarding->weaponBtn);
            if (const auto* text = onboarding->dragText->GetComponent<engine::Text>()) {
                letters = CodePoints(text->text());
                fontSize = text->fontSize();
            }
        },
        true, 1);
    ASSERT_FALSE(png.rgb.empty());
    ASSERT_TRUE(hintShown) << "the drag hint is up, the tap hint is not";
    EXPECT_FALSE(buttonShown);
    const Color white = Color::white();
    // The least number of pixels grows with the icon's own size: an icon 90 pixels wide needs more
    // than 810 white ones.
    EXPECT_GT(CountNear(png, white, icon, 30), icon.width() * icon.width() / 10) << "the hand";
    // One font size per glyph, brought to window pixels. Ten glyphs at size 48 would make 320
    // pixels, and the span must then lie between 256 and 352. Too narrow points to missing glyphs,
    // too wide to something else that is white.
    const float expected = static_cast<float>(letters) * static_cast<float>(fontSize) * kUi;
    EXPECT_GT(Span(png, white, words, 30), 0.8f * expected) << letters << " glyphs of its words";
    EXPECT_LT(Span(png, white, words, 30), 1.1f * expected);
    EXPECT_LT(CountNear(png, white, button, 30), 20) << "no weapons button";
}

// The fourth level's start, once the tutorial's first step has settled: everything dimmed but
// the weapons button, lifted above the dimming with its white icon, and the yellow hand beside it.
TEST_F(WindowGameMenus, TheShopTutorialsFirstStepDimsAllButTheWeaponsButtonAndItsHand) {
    Area hand, button, scene;
    bool handShown = false;
    const Png png = RunMenus(
        150,
        [&](engine::Engine&, int frame) {
            const ShopTutorial* tutorial = ShopTutorial::Instance;
            // Waits for frame 148 of 150 so that the step has settled, and reads the areas from
            // the scene just before the picture is taken.
            if (frame != 148 || !tutorial || !tutorial->weaponHudHandIcon || !tutorial->weaponHudBtn) return;
            handShown = Shown(tutorial->weaponHudHandIcon);
            hand = PictureArea(*tutorial->weaponHudHandIcon);
            button = PictureArea(tutorial->weaponHudBtn->gameObject());
        },
        true, 3);
    ASSERT_FALSE(png.rgb.empty());
    ASSERT_TRUE(handShown);
    EXPECT_GT(CountNear(png, Hex(0xFFD23F), hand, 40), hand.width() * hand.width() / 10) << "the yellow hand";
    EXPECT_GT(CountNear(png, Color::white(), button, 30), button.width() * button.width() / 20)
        << "the button's icon, undimmed";
    // The middle of the screen, clear of the bottom buttons: the level under 85 % black.
    scene = {0, png.height / 4, png.width, png.height * 3 / 4};
    // The middle half of the height over the full width: 720 x 640 = 460800 pixels at the window's
    // size.
    const int pixels = (scene.x1 - scene.x0) * (scene.y1 - scene.y0);
    // Under 85 % black even pure white is left at about 38, so a limit of 48 holds for any scene
    // behind it. The remaining 5 % allows for things drawn above the dimming.
    EXPECT_GT(CountDark(png, scene, 48), pixels * 95 / 100) << "the dimming";
}

// The weapons button tapped in the first step: the shop opens over the dimmed HUD, and its punch
// entry shows the free button with its hand. Beside the shop's window the scene is under both
// the shop's own backdrop and the tutorial's dimming.
TEST_F(WindowGameMenus, TheShopTutorialsSecondStepPointsAtThePunchsFreeButton) {
    Area freeButton, hand, window;
    // -1 means not tapped yet; it also keeps the hook from tapping a second time.
    int tappedAt = -1;
    bool stepShown = false;
    float backdrop = 0, dimming = 0;  // their alphas
    const Png png = RunMenus(
        260,
        [&](engine::Engine& engine, int frame) {
            const ShopTutorial* tutorial = ShopTutorial::Instance;
            // Taps on the first frame that shows the hand rather than on a fixed one, so the test
            // does not depend on how long the first step takes to appear.
            if (tappedAt < 0 && tutorial && Shown(tutorial->weaponHudHandIcon)) {
                tutorial->weaponHudBtn->Click();
                tappedAt = frame;
            }
            const UI_Shop* shop = engine.world().FindObjectOfType<UI_Shop>();
            // Everything below is measured once, two frames before the end, when the shop has
            // opened and the dimming has returned.
            if (frame != 258 || !shop || !tutorial) return;
            if (const engine::SceneNode* node = shop->transform().Find("Window"))
                window = PictureArea(node->gameObject());
            // Both alphas are read from the scene, so the darkness expected below follows the real
            // overlays.
            if (const auto* image = shop->GetComponent<engine::Image>()) backdrop = image->color().a;
            if (tutorial->tutorialOverlay) dimming = tutorial->tutorialOverlay->color().a;
            for (const auto& item : shop->items) {
                if (!item || item->type != WeaponType::Punch) continue;
                // The hint must be visible and its button usable; a button that is shown but
                // disabled does not count.
                stepShown =
                    Shown(item->tutorialObj) && item->tutorialBuyBtn && item->tutorialBuyBtn->isActiveAndEnabled();
                if (item->tutorialObj) hand = PictureArea(*item->tutorialObj);
                if (item->tutorialBuyBtn) freeButton = PictureArea(item->tutorialBuyBtn->gameObject());
            }
        },
        true, 3);
    ASSERT_FALSE(png.rgb.empty());
    // Checked before the step itself, so a first step that never appeared is reported as such and
    // not as a missing second one.
    ASSERT_GE(tappedAt, 0) << "the first step's hand never showed";
    ASSERT_TRUE(stepShown);
    EXPECT_GT(CountNear(png, Hex(0xFF8A1F), freeButton, 30), freeButton.width() * freeButton.width() / 4)
        << "the orange free button";
    EXPECT_GT(CountNear(png, Hex(0xFFD23F), hand, 40), hand.width() * hand.width() / 10) << "the yellow hand";
    ASSERT_GT(dimming, 0.5f) << "the dimming has come back";
    // Without a strip beside the window there would be no pixels to judge the dimming by.
    ASSERT_GT(window.x0, 4);
    // What is left of white under both; the backdrop alone would let three times as much through.
    const int through = static_cast<int>(255 * (1 - backdrop) * (1 - dimming)) + 12;
    // The strips to the left and right at the window's own height, so what lies above and below
    // the window has no part in the count.
    const Area left{0, window.y0, window.x0, window.y1}, right{window.x1, window.y0, png.width, window.y1};
    for (const Area& side : {left, right}) {
        const int pixels = side.width() * (side.y1 - side.y0);
        EXPECT_GT(CountDark(png, side, through), pixels * 95 / 100) << "beside the window, x from " << side.x0;
    }
}

TEST_F(WindowGameMenus, CollectedCashFliesFromWhereItWasWon) {
    const Png png = RunMenus(50, [](engine::Engine& engine, int frame) {
        // The cash is collected once, 40 frames before the picture, so the coins are caught
        // between the button and the counter.
        if (frame != 10 || !CashManager::Instance) return;
        const auto* hud = engine.world().FindObjectOfType<UI_HudMain>();
        // The retry button's transform is passed as the place where the cash was won, which is why
        // the coins are looked for around that button.
        if (hud) CashManager::Instance->CollectCash(100, &hud->retryBtn->transform());
    });
    ASSERT_FALSE(png.rgb.empty());
    // Gold coins around the retry button, away from the counter's own coin.
    EXPECT_GT(CountNear(png, Hex(0xFFD23F), 20, 0, 360, 260, 40), 300) << "coins in flight";
}

}  // namespace
#endif
