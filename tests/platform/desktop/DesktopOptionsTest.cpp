// The front end's command-line options, its frame report and the haptic border flash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/BorderFlash.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/FrameReport.h"
#include "platform/desktop/ScreenPulseHapticBackend.h"

namespace engine {
namespace {

TEST(DesktopOptions, TakesItsOwnOptionsAndLeavesTheGames) {
    // Mixes both ways of giving a value, as the next argument and after an equals sign, with
    // options that belong to the game.
    std::vector<std::string> args{"--autoplay", "--screenshot", "shot.png", "--frames=12", "--no-vsync", "--size",
                                  "360x640",    "--seed",       "3"};
    std::string error;
    const DesktopOptions o = DesktopOptions::Consume(args, error);
    EXPECT_EQ(error, "");
    // Consume edits args in place: its own options and their values go, and the rest keeps its
    // order, including the 3 that follows the unknown --seed.
    EXPECT_EQ(args, (std::vector<std::string>{"--autoplay", "--seed", "3"}));
    EXPECT_EQ(o.screenshotPath, "shot.png");
    // A given count wins over the 30 frames that a screenshot gets by default.
    EXPECT_EQ(o.frames, 12);
    EXPECT_FALSE(o.window.vsync);
    EXPECT_EQ(o.window.width, 360);
    EXPECT_EQ(o.window.height, 640);
    EXPECT_TRUE(o.fixedStep);  // screenshots repeat exactly
    EXPECT_FALSE(o.window.fitToDisplay);
}

TEST(DesktopOptions, DefaultsOpenAPortraitWindowWithVsync) {
    std::vector<std::string> args;
    std::string error;
    const DesktopOptions o = DesktopOptions::Consume(args, error);
    EXPECT_EQ(o.window.width, 720);
    EXPECT_EQ(o.window.height, 1280);
    EXPECT_TRUE(o.window.vsync);
    // Zero stands for no count given; the option itself refuses 0, so the two cannot be confused.
    EXPECT_EQ(o.frames, 0);
    EXPECT_FALSE(o.fixedStep);
}

TEST(DesktopOptions, ScreenshotRunsThirtyFramesUnlessTold) {
    std::vector<std::string> args{"--screenshot=a.png"};
    std::string error;
    EXPECT_EQ(DesktopOptions::Consume(args, error).frames, 30);
}

// Arguments that must be refused, and a piece of text that the error message has to contain.
struct BadCase {
    std::vector<std::string> args;
    const char* fragment;
};

class BadOptions : public testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, SayWhichOptionAndWhatIsWrong) {
    std::vector<std::string> args = GetParam().args;
    std::string error;
    // The returned options are ignored, as a failure is reported through the error string.
    DesktopOptions::Consume(args, error);
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
    // The message must also name the option without its value: "--size=0x10" is cut to "--size".
    // With no equals sign, find gives npos and substr keeps the whole text.
    EXPECT_NE(error.find(GetParam().args[0].substr(0, GetParam().args[0].find('='))), std::string::npos) << error;
}

// The size 0x10 has the right shape but is still refused for its zero width, with the same hint as
// a malformed size.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    testing::Values(BadCase{{"--frames", "0"}, "at least 1"}, BadCase{{"--frames", "ten"}, "whole number"},
                    BadCase{{"--screenshot"}, "file name"}, BadCase{{"--vsync", "maybe"}, "on or off"},
                    BadCase{{"--size", "720"}, "WIDTHxHEIGHT"}, BadCase{{"--size=0x10"}, "WIDTHxHEIGHT"},
                    BadCase{{"--report", "-3"}, "at least 1"}));

TEST(FrameReport, MediansAndDrawingShare) {
    FrameReport r;
    // The arguments are seconds for the whole frame, the tick and the drawing.
    r.Add(0.010, 0.002, 0.004);
    r.Add(0.030, 0.002, 0.012);
    r.Add(0.020, 0.004, 0.008);
    r.Add(0.040, 0.004, 0.016);
    // An even count takes the mean of the middle two: frames of 10, 20, 30 and 40 ms give 25, and
    // ticks of 2, 2, 4 and 4 ms give 3.
    EXPECT_DOUBLE_EQ(r.MedianFrameMs(), 25.0);
    EXPECT_DOUBLE_EQ(r.MedianTickMs(), 3.0);
    // Drawing takes 0.4 of each frame, such as 4 of 10 ms.
    EXPECT_NEAR(r.DrawShare(), 0.4, 1e-12);
    EXPECT_NE(r.Summary(720, 1280, false).find("4 frames at 720 x 1280, vsync off"), std::string::npos);
    // An empty list gives 0 instead of failing, and the input need not be sorted.
    EXPECT_EQ(FrameReport::Median({}), 0);
    EXPECT_EQ(FrameReport::Median({5, 1, 3}), 3);
}

TEST(BorderFlash, PulseFadesOutOverItsLength) {
    BorderFlash flash;
    EXPECT_EQ(flash.StrengthAt(0), 0);
    flash.Trigger(10, 0.8f, 0.2f);
    EXPECT_FLOAT_EQ(flash.StrengthAt(10), 0.8f);
    // The fade is linear: halfway through 0.2 s, 0.8 has dropped to 0.4.
    EXPECT_NEAR(flash.StrengthAt(10.1), 0.4f, 1e-5);
    EXPECT_EQ(flash.StrengthAt(10.21), 0);
    // A time before the trigger shows nothing either.
    EXPECT_EQ(flash.StrengthAt(9.9), 0);
}

TEST(BorderFlash, WeakerPulseDoesNotCutAStrongerOneShort) {
    BorderFlash flash;
    flash.Trigger(0, 1.0f, 1.0f);
    flash.Trigger(0.1, 0.2f, 0.1f);
    // The first pulse has faded to 0.5 here, while the weaker one ended at 0.2 s; had it replaced
    // the first, this would be 0.
    EXPECT_NEAR(flash.StrengthAt(0.5), 0.5f, 1e-5);
    // A pulse too weak to show is still counted.
    EXPECT_EQ(flash.pulses(), 2);
}

TEST(ScreenPulseHaptics, EveryPulseFlashesTheBorderHeavierIsStronger) {
    BorderFlash flash;
    double now = 5;
    // The clock captures now by reference, so assigning now below moves the backend's time.
    ScreenPulseHapticBackend haptics(flash, [&] { return now; });
    haptics.Play(HapticPulse::LightImpact);
    const float light = flash.StrengthAt(now);
    // One second on, the light pulse is over, as no pulse may last beyond 0.3 s, so the next
    // reading is the heavy one alone.
    now = 6;
    haptics.Play(HapticPulse::HeavyImpact);
    const float heavy = flash.StrengthAt(now);
    EXPECT_GT(light, 0);
    EXPECT_GT(heavy, light);
    EXPECT_EQ(flash.pulses(), 2);
    // Goes through the whole enum, so a newly added pulse also needs a strength and a length.
    for (HapticPulse p : EnumValues<HapticPulse>()) {
        const auto feel = ScreenPulseHapticBackend::FeelOf(p);
        EXPECT_GT(feel.strength, 0) << EnumName(p);
        EXPECT_GT(feel.seconds, 0) << EnumName(p);
        EXPECT_LE(feel.seconds, 0.3f) << EnumName(p) << " is a brief pulse";
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(DesktopDisplay, NoDisplayNamedMeansNoWindow) {
    const char* x11 = std::getenv("DISPLAY");
    // Copied because unsetenv may invalidate the pointer that getenv returned.
    const std::string saved = x11 ? x11 : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(DesktopApp::DisplayAvailable());
    if (x11) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
