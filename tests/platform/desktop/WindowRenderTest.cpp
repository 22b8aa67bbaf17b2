// What the renderer puts on screen for the demo scene, read back from a real GL frame (Xvfb).
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "WindowTestSupport.h"
#include "examples/DemoScene.h"
#include "platform/core/Log.h"
#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/ScreenPulseHapticBackend.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

using test::Distance;
using test::PixelAt;
using test::PixelAtScreen;

// One rendered frame of the demo, shared by the checks below (a frame costs about a second).
class WindowDemoFrame : public testing::Test {
protected:
    // Runs once before the first test of the suite. If the rig has no window or renderer, image_
    // stays null and SetUp fails each test.
    static void SetUpTestSuite() {
        rig_ = new test::RenderRig();
        if (!rig_->ok()) return;
        demo::DemoScene::Build(rig_->engine());
        // Forty ticks of 1/60 s are about 0.67 s of scene time, which lets particles build up
        // before they are counted.
        image_ = new RgbImage(rig_->Run(40));
        // Copied after the last draw, so the counts belong to the same frame as the image.
        stats_ = rig_->renderer().stats();
    }
    // The statics are reset to null so that a repeated run of the suite starts from the same
    // state.
    static void TearDownTestSuite() {
        delete image_;
        delete rig_;
        image_ = nullptr;
        rig_ = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so the tests may dereference rig_ and image_
    // without checking them.
    void SetUp() override { ASSERT_TRUE(rig_->ok() && image_) << test::kNoWindow; }

    // Goes through the main camera of the rig's engine, so it works only while rig_ is alive. The
    // result counts y from the bottom: read it with PixelAtScreen, not PixelAt.
    static Vec3 OnScreen(Vec3 world) { return Camera::main()->WorldToScreenPoint(world); }

    static inline test::RenderRig* rig_ = nullptr;
    static inline RgbImage* image_ = nullptr;
    static inline DrawStats stats_;
};

TEST_F(WindowDemoFrame, FillsThePortraitFrameWithManyColours) {
    EXPECT_EQ(image_->width, 720);
    EXPECT_EQ(image_->height, 1280);
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < image_->height; y += 4)
        for (int x = 0; x < image_->width; x += 4) {
            const test::Rgb p = PixelAt(*image_, x, y);
            colours.insert({p.r, p.g, p.b});
        }
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(WindowDemoFrame, ShowsTheSkyMaterialsColourAboveTheGround) {
    int sky = 0, looked = 0;
    // 165 rows of 360 samples make 59400, of which more than 29700 must be sky. The rest leaves
    // room for objects in front of it.
    for (int y = 150; y < 480; y += 2)
        for (int x = 0; x < image_->width; x += 2, ++looked)
            if (Distance(PixelAt(*image_, x, y), demo::DemoScene::kSkyColor) <= 2) ++sky;
    EXPECT_GT(sky, looked / 2) << "sky pixels between the top bar and the horizon";
    EXPECT_GT(Distance(PixelAt(*image_, 360, 1000), demo::DemoScene::kSkyColor), 20)
        << "the ground covers the lower part";
}

TEST_F(WindowDemoFrame, DrawsTheLitCapsuleInTheMiddle) {
    const Vec3 at = OnScreen(demo::DemoScene::kCapsulePosition);
    EXPECT_NEAR(at.x, 360, 5);
    // Checks the projected centre and also the fixed middle of the frame, which does not depend on
    // the camera's mapping.
    for (const test::Rgb p : {PixelAtScreen(*image_, at), PixelAt(*image_, 360, 640)}) {
        EXPECT_GT(p.r, p.g + 40) << "orange, not " << test::Describe(p);
        EXPECT_GT(p.g, p.b + 40) << "orange, not " << test::Describe(p);
    }
    // Lit from one side: the capsule is not one flat colour.
    const test::Rgb left = PixelAtScreen(*image_, OnScreen({-0.4f, 1, -0.2f}));
    const test::Rgb right = PixelAtScreen(*image_, OnScreen({0.4f, 1, -0.2f}));
    // Adds up the red and green differences between two points 0.4 units left and right of the
    // middle; flat shading would leave the sum near 0.
    EXPECT_GT(std::abs(left.r - right.r) + std::abs(left.g - right.g), 10)
        << test::Describe(left) << test::Describe(right);
}

TEST_F(WindowDemoFrame, DrawsTheLineWhereTheSceneHasIt) {
    const auto points = demo::DemoScene::LinePoints();
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Projection keeps straight lines straight, so the midpoint of a segment still lands on
        // the drawn segment, well away from its joints.
        const Vec3 middle = (points[i] + points[i + 1]) * 0.5f;
        const test::Rgb p = PixelAtScreen(*image_, OnScreen(middle));
        EXPECT_LE(Distance(p, demo::DemoScene::kLineColor), 3) << "segment " << i << ": " << test::Describe(p);
    }
    // A point 0.6 units below the first one must not show the line's colour; without this check an
    // oversized strip would pass.
    const Vec3 below = OnScreen(points[0] + Vec3{0.5f, -0.6f, 0});
    EXPECT_GT(Distance(PixelAtScreen(*image_, below), demo::DemoScene::kLineColor), 60) << "the strip is thin";
}

// These are exact counts for one frame, so adding or removing an object in DemoScene means
// changing them here. Only the particles get a lower bound.
TEST_F(WindowDemoFrame, DrawsEveryKindOfRenderer) {
    EXPECT_TRUE(stats_.haveCamera);
    EXPECT_EQ(stats_.meshes, 4);         // ground, capsule, two boxes
    EXPECT_EQ(stats_.skinnedMeshes, 1);  // the swaying column
    EXPECT_EQ(stats_.lines, 1);          // the zig-zag; the stick waits for a drag
    EXPECT_GT(stats_.particles, 10);
    EXPECT_EQ(stats_.uiGraphics, 8);  // bar, title, track, fill, ring, hint, button, its label
}

TEST_F(WindowDemoFrame, FilledImageShowsOnlyItsFillAmount) {
    // The progress track spans x 100..620 on row 175; 60% of it is filled with yellow.
    EXPECT_LE(Distance(PixelAt(*image_, 150, 175), Color::yellow()), 3);
    // 60% of the 520 px track is 312 px, so the fill ends at x = 412: 400 is still yellow and 430
    // is not.
    EXPECT_LE(Distance(PixelAt(*image_, 400, 175), Color::yellow()), 3);
    EXPECT_GT(Distance(PixelAt(*image_, 430, 175), Color::yellow()), 100);
    EXPECT_GT(Distance(PixelAt(*image_, 600, 175), Color::yellow()), 100);
}

TEST_F(WindowDemoFrame, TitleIsDrawnWithTheCjkFont) {
    ASSERT_TRUE(rig_->renderer().font().hasFont()) << "install fonts-noto-cjk (face 2 of NotoSansCJK-Regular.ttc)";
    // No glyph fell back to a placeholder box, so the font has every character the scene uses.
    EXPECT_EQ(stats_.glyphBoxes, 0);
    int ink = 0;
    // Counts near-white pixels in a 220 x 100 px window around the title. Red and blue must both
    // be high, which keeps yellow out.
    for (int y = 20; y < 120; ++y)
        for (int x = 250; x < 470; ++x)
            if (PixelAt(*image_, x, y).r > 200 && PixelAt(*image_, x, y).b > 200) ++ink;
    EXPECT_GT(ink, 500) << "white strokes of 关卡 1 in the top bar";
    EXPECT_LT(ink, 220 * 100 / 2) << "strokes, not a filled box";
}

TEST(WindowFont, MissingFontWarnsOnceAndDrawsBoxes) {
    // Starts before the rig, whose constructor creates the renderer, so a warning logged at that
    // point is counted too.
    LogCapture capture;
    test::RenderRig rig(RendererOptions{"/nonexistent/NoSuchFont.ttc", 2, ""});
    ASSERT_TRUE(rig.ok()) << test::kNoWindow;
    demo::DemoScene::Build(rig.engine());
    // Three frames, so a warning repeated on every draw would show up as more than one.
    const RgbImage image = rig.Run(3);
    EXPECT_FALSE(rig.renderer().font().hasFont());
    int fontWarnings = 0;
    for (const auto& line : capture.Lines(LogLevel::Warning))
        if (line.starts_with("Font:")) ++fontWarnings;
    EXPECT_EQ(fontWarnings, 1);
    EXPECT_TRUE(capture.Contains("NoSuchFont.ttc"));
    // Text without a font is still laid out and drawn, one box for each missing glyph.
    EXPECT_GT(rig.renderer().stats().glyphBoxes, 5);
    int ink = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 250; x < 470; ++x)
            if (PixelAt(image, x, y).r > 200 && PixelAt(image, x, y).b > 200) ++ink;
    EXPECT_GT(ink, 100) << "box outlines where the title's characters go";
}

TEST(WindowHaptics, PulseFlashesTheBorderBriefly) {
    test::RenderRig rig;
    ASSERT_TRUE(rig.ok()) << test::kNoWindow;
    demo::DemoScene::Build(rig.engine());
    // The backend reads this clock when a pulse is played. It stays at 0, so the times given to
    // Draw below are also the time since the pulse.
    double now = 0;
    rig.engine().GetSystem<HapticsSystem>().SetBackend(
        std::make_unique<ScreenPulseHapticBackend>(rig.renderer().flash(), [&] { return now; }));
    const RgbImage before = rig.Run(2, now);
    rig.engine().GetSystem<HapticsSystem>().Play(HapticPulse::HeavyImpact);
    // Draw does not tick the engine, so all three images show the same scene state and can differ
    // only by the flash.
    const RgbImage during = rig.Draw(now + 0.01);
    const RgbImage after = rig.Draw(now + 1.0);
    const Color flash = rig.renderer().flash().color;
    // One pixel each at the left, right and bottom edges, just inside the 720 x 1280 frame.
    for (const auto& [x, y] : {std::pair{1, 640}, std::pair{718, 900}, std::pair{360, 1278}}) {
        // The pixel must come more than 60 levels closer to the flash colour than it was before
        // the pulse.
        EXPECT_LT(Distance(PixelAt(during, x, y), flash), Distance(PixelAt(before, x, y), flash) - 60)
            << "edge pixel " << x << "," << y << " toward the flash colour: " << test::Describe(PixelAt(during, x, y));
        // Distance compares a pixel with a Color, so the earlier pixel is scaled back to 0..1
        // first.
        EXPECT_LE(
            Distance(PixelAt(after, x, y), Color{PixelAt(before, x, y).r / 255.0f, PixelAt(before, x, y).g / 255.0f,
                                                 PixelAt(before, x, y).b / 255.0f, 1}),
            3)
            << "gone once the pulse is over";
    }
    // The middle of the frame must stay exactly as it was, because the flash covers only the
    // border.
    const test::Rgb centreBefore = PixelAt(before, 360, 640), centreDuring = PixelAt(during, 360, 640);
    EXPECT_EQ(centreBefore.r, centreDuring.r);
    EXPECT_EQ(centreBefore.g, centreDuring.g);
}

}  // namespace
}  // namespace engine
