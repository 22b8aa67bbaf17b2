// The game in a window, judged by the screenshots it writes. These need a display: the
// app.window_xvfb CTest entry runs them under xvfb-run (and fails when it cannot open one);
// run directly without a display they are skipped.
#ifdef RAGRAIL_DESKTOP
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/DesktopGame.h"
#include "app/WindowPicture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "weapons/StretchyStick.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

// What the scene held when the window closed, next to the last frame's picture.
struct Shot {
    int exitCode = -1;
    Png png;
    bool haveSky = false;
    Color sky;
    bool stickOut = false;
    Color stickColor;
    Vec3 stickFrom, stickTo;  // screen points, pixels from the bottom-left
};

Shot RunGame(bool heldDrag, int frames) {
    TempDir dir;
    const fs::path file = dir.Path() / "shot.png";
    std::vector<std::string> args{"--screenshot", file.string(), "--frames", std::to_string(frames), "--hidden"};
    std::string error;
    DesktopGame::Options options;
    options.desktop = engine::DesktopOptions::Consume(args, error);
    EXPECT_TRUE(error.empty() && args.empty()) << error;
    options.heldDrag = heldDrag;
    options.dataDir = dir.Path() / "data";
    options.desktop.installAudio = false;
    Shot shot;
    options.afterRun = [&shot](engine::Engine& engine) {
        if (const auto sky = engine::RenderSettings::skybox()) shot.haveSky = true, shot.sky = sky->color;
        const engine::Camera* camera = engine::Camera::main();
        for (StretchyStick* stick : engine.world().FindObjectsOfType<StretchyStick>()) {
            if (!stick->isActiveAndEnabled() || !stick->_isDeployed || !stick->stickTransform || !camera) continue;
            const auto* mesh = stick->stickTransform->gameObject().GetComponentInChildren<engine::MeshRenderer>();
            if (!mesh || !mesh->sharedMaterial()) continue;
            shot.stickOut = true;
            shot.stickColor = mesh->sharedMaterial()->color;
            shot.stickFrom = camera->WorldToScreenPoint(stick->GetGunPosition());
            shot.stickTo = camera->WorldToScreenPoint(stick->_endPoint);
        }
    };
    shot.exitCode = DesktopGame::Run(options, [](const std::string&) {});
    shot.png = Png::Load(file);
    return shot;
}

// The points of the stick's screen segment away from its two ends (the gun, the body it holds).
std::vector<std::pair<int, int>> AlongTheStick(const Shot& shot) {
    std::vector<std::pair<int, int>> points;
    for (int step = 4; step <= 16; ++step) {
        const float t = static_cast<float>(step) / 20.0f;
        const Vec3 p = shot.stickFrom + (shot.stickTo - shot.stickFrom) * t;
        const int x = static_cast<int>(std::floor(p.x)), y = shot.png.height - 1 - static_cast<int>(std::floor(p.y));
        if (shot.png.Inside(x, y)) points.push_back({x, y});
    }
    return points;
}

// The first second of level 1 at rest, and 150 frames with a finger holding a character.
class WindowGame : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!engine::DesktopApp::DisplayAvailable()) return;
        rest_ = new Shot(RunGame(false, 60));
        drag_ = new Shot(RunGame(true, 150));
    }
    static void TearDownTestSuite() {
        delete rest_;
        delete drag_;
        rest_ = drag_ = nullptr;
    }
    void SetUp() override {
        if (rest_) return;
        if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) FAIL() << "no display could open under xvfb-run";
        GTEST_SKIP() << "no display: the app.window_xvfb CTest entry runs this under xvfb-run";
    }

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

TEST_F(WindowGame, FirstFramesAreNotOneColour) {
    ASSERT_FALSE(rest_->png.rgb.empty());
    std::set<std::tuple<int, int, int>> colours;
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
    int sky = 0, looked = 0;
    for (int y = 0; y < rest_->png.height / 5; y += 2)
        for (int x = 0; x < rest_->png.width; x += 2, ++looked)
            if (Distance(rest_->png.At(x, y), rest_->sky) <= 2) ++sky;
    EXPECT_GT(sky, looked * 3 / 5) << "pixels of the sky material's colour in the top fifth";
}

TEST_F(WindowGame, DrawsGeometryInTheMiddle) {
    ASSERT_FALSE(rest_->png.rgb.empty());
    const Png& png = rest_->png;
    int drawn = 0, looked = 0;
    std::set<std::tuple<int, int, int>> colours;
    for (int y = png.height * 2 / 5; y < png.height * 3 / 5; y += 2)
        for (int x = png.width / 4; x < png.width * 3 / 4; x += 2, ++looked) {
            const Rgb p = png.At(x, y);
            if (OnSkyRamp(p, rest_->sky)) continue;
            ++drawn;
            colours.insert({p.r / 8, p.g / 8, p.b / 8});
        }
    EXPECT_GT(drawn, looked / 2) << "the middle of the frame shows the stage, not the sky";
    EXPECT_GT(colours.size(), 12u) << "characters and props, not one flat ground";
}

TEST_F(WindowGame, HeldDragShowsTheStickAlongIt) {
    ASSERT_TRUE(drag_->stickOut) << "no rope weapon had its stick out when the window closed";
    ASSERT_FALSE(drag_->png.rgb.empty());
    const auto points = AlongTheStick(*drag_);
    ASSERT_GE(points.size(), 8u) << "the stick runs off screen";
    int onStick = 0, before = 0;
    for (const auto& [x, y] : points) {
        if (LitShadeOf(drag_->png.At(x, y), drag_->stickColor)) ++onStick;
        if (LitShadeOf(rest_->png.At(x, y), drag_->stickColor)) ++before;
    }
    EXPECT_GE(onStick, static_cast<int>(points.size()) - 1) << "pixels of the stick's colour along it";
    EXPECT_LE(before, 2) << "the same pixels before any drag were not the stick's colour";
}

}  // namespace
#endif
