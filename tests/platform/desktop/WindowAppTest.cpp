// DesktopApp::Run as the game's executable uses it, under Xvfb: screenshots, SDL mouse events
// driving the game's pointer, and the frame report.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "WindowTestSupport.h"
#include "examples/ClickCounter.h"
#include "examples/DemoScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

using test::PixelAt;

// Settings that make a run repeatable: an unscaled window, so fixed pixel positions hold, and a
// fixed step, so a frame number means the same scene time in every run. Tests adjust the returned
// copy before they pass it to Run.
DesktopOptions DemoOptions(int frames) {
    DesktopOptions o;
    o.window.fitToDisplay = false;
    o.window.vsync = false;
    o.fixedStep = true;
    o.frames = frames;
    o.installAudio = false;  // the recorder shows what was played
    o.onStart = [](Engine& e) { demo::DemoScene::Build(e); };
    return o;
}

// Feeds the pointer through SDL's own event queue, so Run handles it like a real mouse.
// Coordinates are window points with y counted from the top, unlike the game's screen points.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Marks the left button as held during the motion, which makes it a drag and not a hover.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&e);
}

RgbImage LoadPng(const std::string& path) {
    RgbImage image;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, which gives the three bytes per pixel that
    // the copy below counts on.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    // A file that can't be read gives a default image; callers notice through their size checks.
    if (!data) return {};
    image.pixels.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    stbi_image_free(data);
    return image;
}

TEST(WindowApp, ScreenshotWritesThePortraitFrameAsPng) {
    const std::string path = testing::TempDir() + "ragrail_demo.png";
    // A file left by an earlier run could otherwise pass for this run's screenshot.
    std::filesystem::remove(path);
    Engine engine;
    DesktopOptions options = DemoOptions(10);
    options.screenshotPath = path;
    ASSERT_EQ(DesktopApp::Run(engine, options), 0) << test::kNoWindow;
    const RgbImage image = LoadPng(path);
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 1280);
    // Every 8th pixel each way gives 90 x 160 samples. A blank or flat frame would yield only a
    // few distinct colours.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8)
            colours.insert({PixelAt(image, x, y).r, PixelAt(image, x, y).g, PixelAt(image, x, y).b});
    EXPECT_GT(colours.size(), 50u);
    EXPECT_LE(test::Distance(PixelAt(image, 20, 300), demo::DemoScene::kSkyColor), 2);
}

TEST(WindowApp, ScreenshotThatCannotBeWrittenFailsTheRunWithOneError) {
    Engine engine;
    DesktopOptions options = DemoOptions(2);
    options.screenshotPath = "/nonexistent-folder/shot.png";
    LogCapture capture;
    EXPECT_EQ(DesktopApp::Run(engine, options), 1);
    // The exit code alone does not say what failed. The single error and the path in it tie the
    // failure to the screenshot.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << test::kNoWindow;
    EXPECT_TRUE(capture.Contains("/nonexistent-folder/shot.png"));
}

// Screen pixels of the stick's middle part, where it runs over the sky (window points, top-left).
int StickPixels(const RgbImage& image, Vec3 from, Vec3 to) {
    int count = 0;
    // Seven samples, from 0.35 to 0.65 of the way. The bound is 0.651 because adding 0.05
    // repeatedly in floats may land slightly above 0.65 and lose the last one.
    for (float t = 0.35f; t <= 0.651f; t += 0.05f) {
        const Vec3 p = from + (to - from) * t;
        const test::Rgb c = test::PixelAtScreen(image, p);
        if (c.r > 230 && c.g > 200) ++count;  // white to pale yellow: neither sky nor ground
    }
    return count;
}

TEST(WindowApp, MouseDragDrawsTheStickToThePointer) {
    const int pointerX = 120, pointerY = 300;  // window points, upper left, over the sky
    // The pass without a drag is the control: it shows that the pale pixels belong to the stick
    // and not to the scene behind it.
    for (const bool drag : {true, false}) {
        Engine engine;
        DesktopOptions options = DemoOptions(20);
        const std::string path = testing::TempDir() + "ragrail_drag.png";
        options.screenshotPath = path;
        options.beforeFrame = [&](Engine&, int frame) {
            if (!drag) return;
            // The press must come before the motions; from frame 5 on, a motion to the same point
            // is sent each frame.
            if (frame == 4) PushMouse(SDL_MOUSEBUTTONDOWN, pointerX, pointerY);
            if (frame > 4) PushMouse(SDL_MOUSEMOTION, pointerX, pointerY);
        };
        ASSERT_EQ(DesktopApp::Run(engine, options), 0) << test::kNoWindow;
        const RgbImage image = LoadPng(path);
        ASSERT_EQ(image.height, 1280);
        // The engine outlives Run, so the scene and its camera can still be asked after the window
        // has closed.
        const Vec3 from = Camera::main()->WorldToScreenPoint(demo::DemoScene::kCapsulePosition);
        // Turns the window point into the game's bottom-left convention, at the pixel's centre: y
        // = 1280 - 300 - 0.5 = 979.5, which PixelAtScreen maps back to row 300.
        const Vec3 to{pointerX + 0.5f, 1280 - pointerY - 0.5f, 0};
        if (drag) EXPECT_EQ(StickPixels(image, from, to), 7) << "the stick runs from the capsule to the pointer";
        else EXPECT_EQ(StickPixels(image, from, to), 0) << "no stick without a drag";
    }
}

TEST(WindowApp, TapOnTheButtonClicksItWithASoundAndAPulse) {
    Engine engine;
    DesktopOptions options = DemoOptions(12);
    options.beforeFrame = [](Engine&, int frame) {
        // Row 1130 from the top is 150 px from the bottom, the middle of the button.
        if (frame == 4) PushMouse(SDL_MOUSEBUTTONDOWN, 360, 1130);  // the button, 90..210 px from the bottom
        // Released two frames later and 2 px away in each direction, so a slightly moving tap must
        // still count as one click.
        if (frame == 6) PushMouse(SDL_MOUSEBUTTONUP, 362, 1128);
    };
    LogCapture capture;
    ASSERT_EQ(DesktopApp::Run(engine, options), 0) << test::kNoWindow;
    GameObject* button = engine.world().Find("PlayButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<demo::ClickCounter>()->clicks, 1);
    EXPECT_TRUE(capture.Contains("Demo: button clicked (1)"));
    // The recorder is there after the run because DemoOptions keeps the desktop audio from being
    // installed.
    const auto* recorder = engine.GetSystem<AudioSystem>().recording();
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->Plays().size(), 1u);
    EXPECT_EQ(recorder->Plays()[0].clip, "Blip");
    EXPECT_TRUE(recorder->Plays()[0].oneShot);
}

TEST(WindowApp, FrameReportCoversTheFramesAsked) {
    Engine engine;
    // With frames at 0, reportFrames alone ends the run, after 12 frames.
    DesktopOptions options = DemoOptions(0);
    options.reportFrames = 12;
    // The report measures real frame times, so this run does not use the fixed step.
    options.fixedStep = false;
    FrameReport report;
    LogCapture capture;
    ASSERT_EQ(DesktopApp::Run(engine, options, &report), 0) << test::kNoWindow;
    EXPECT_EQ(report.frames(), 12);
    EXPECT_GT(report.MedianFrameMs(), 0);
    EXPECT_GT(report.DrawShare(), 0);
    EXPECT_LE(report.DrawShare(), 1);
    EXPECT_TRUE(capture.Contains("Frame report: 12 frames at 720 x 1280, vsync off"));
}

TEST(WindowApp, DisplayIsAvailableUnderXvfb) { EXPECT_TRUE(DesktopApp::DisplayAvailable()) << test::kNoWindow; }

TEST(WindowApp, EngineGetsItsRecordersBackWhenTheWindowCloses) {
    Engine engine;
    ASSERT_EQ(DesktopApp::Run(engine, DemoOptions(2)), 0) << test::kNoWindow;
    EXPECT_NE(engine.GetSystem<AudioSystem>().recording(), nullptr);
    // Run must take its own input backend out before it returns, since the engine lives on without
    // the window.
    EXPECT_EQ(engine.GetSystem<InputSystem>().backend(), nullptr);
}

}  // namespace
}  // namespace engine
