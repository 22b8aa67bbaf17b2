// ragrail-author contact-sheet, judged by the sheet it writes. Needs a display like the other
// window tests (app.window_xvfb runs it under xvfb-run); skipped without one.
#ifdef RAGRAIL_DESKTOP
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/ContactSheet.h"
#include "app/WindowPicture.h"
#include "platform/desktop/DesktopApp.h"

namespace {

// Returns true when the caller should skip. With RAGRAIL_REQUIRE_DISPLAY set it records a failure
// first, and a failure outweighs the skip that follows, so a run that was promised a display
// cannot pass by skipping.
bool NeedsDisplay() {
    if (engine::DesktopApp::DisplayAvailable()) return false;
    if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) ADD_FAILURE() << "no display could open under xvfb-run";
    return true;
}

// The weights add up to 1, so the result keeps the 0 to 255 scale of the channels. Pure green
// gives 0.587 * 255, about 150, which is neither dark (below 70) nor bright (above 190) in the
// band check.
float Luma(Rgb p) {
    return 0.299f * static_cast<float>(p.r) + 0.587f * static_cast<float>(p.g) + 0.114f * static_cast<float>(p.b);
}

// Four levels in two columns: each cell a picture of its own level, its name on a dark band
// along the cell's bottom.
TEST(WindowGameContactSheet, PicturesEachLevelInItsCellWithItsName) {
    if (NeedsDisplay()) GTEST_SKIP() << "no display: app.window_xvfb runs this under xvfb-run";
    TempDir dir;
    ContactSheet::Options options;
    options.out = dir.Path() / "sheet.png";
    options.levels = {LevelName::Level1, LevelName::BusStop, LevelName::SharkAttack, LevelName::Level3};
    options.columns = 2;
    std::vector<std::string> lines;
    ASSERT_EQ(ContactSheet::Run(options, [&](const std::string& l) { lines.push_back(l); }), 0)
        << (lines.empty() ? "" : lines.back());
    const Png png = Png::Load(options.out);
    ASSERT_EQ(png.width, 2 * options.cellWidth);
    ASSERT_EQ(png.height, 2 * options.cellHeight);
    std::set<std::tuple<int, int, int>> means;
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        // Cells are numbered row by row: cell 3 is column 1, row 1.
        const int x0 = (cell % 2) * options.cellWidth, y0 = (cell / 2) * options.cellHeight;
        std::set<std::tuple<int, int, int>> colours;
        long sum[3] = {0, 0, 0};
        int n = 0;
        // Only the top three quarters are sampled, every second pixel each way, which keeps the
        // name band out of the scene's colours and mean.
        for (int y = y0; y < y0 + options.cellHeight * 3 / 4; y += 2)
            for (int x = x0; x < x0 + options.cellWidth; x += 2, ++n) {
                const Rgb p = png.At(x, y);
                // Dividing by 8 leaves 32 steps a channel, so slight shading does not count as a
                // new colour.
                colours.insert({p.r / 8, p.g / 8, p.b / 8});
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
            }
        EXPECT_GT(colours.size(), 40u) << "a scene, not a blank cell";
        // The mean is cut into steps of 4: a mean red of 130 and one of 131 both give 32, 132
        // gives 33. Two cells must differ by a step in some channel to count as different
        // pictures.
        means.insert(
            {static_cast<int>(sum[0] / n / 4), static_cast<int>(sum[1] / n / 4), static_cast<int>(sum[2] / n / 4)});
        // The name band: the bottom tenth of the cell, dark with bright letters.
        int dark = 0, bright = 0, band = 0;
        for (int y = y0 + options.cellHeight * 9 / 10; y < y0 + options.cellHeight; ++y)
            for (int x = x0; x < x0 + options.cellWidth; ++x, ++band) {
                const float l = Luma(png.At(x, y));
                if (l < 70) ++dark;
                if (l > 190) ++bright;
            }
        // More than half of the band must be dark, and more than one pixel in fifty bright.
        EXPECT_GT(dark * 2, band) << "the band under the picture is dark";
        EXPECT_GT(bright * 50, band) << "with the level's name in light letters";
    }
    EXPECT_EQ(means.size(), 4u) << "four different levels, not one picture four times";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("4 levels in 2 x 2 cells"), std::string::npos) << lines.back();
}

// There is no display check here, so these lists must be refused with code 2 even where no window
// can open, and before a sheet is written.
TEST(ContactSheet, ALevelMissingFromTheListOrNoOutputIsABadOption) {
    TempDir dir;
    EXPECT_EQ(ContactSheet::Main({"--levels", "Level1"}), 2) << "no --out";
    EXPECT_EQ(ContactSheet::Main({"--out", (dir.Path() / "s.png").string(), "--levels", "Level1,NoSuchLevel"}), 2);
    EXPECT_EQ(ContactSheet::Main({"--out", (dir.Path() / "s.png").string(), "--columns", "0"}), 2);
    EXPECT_EQ(
        ContactSheet::Main({"--out", (dir.Path() / "s.png").string(), "--content", (dir.Path() / "none").string()}), 2);
    EXPECT_FALSE(fs::exists(dir.Path() / "s.png"));
}

}  // namespace
#endif
