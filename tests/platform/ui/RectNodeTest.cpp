/*
 * Checks how rect nodes and canvas scaling turn layout data into screen rectangles. A layout gives
 * anchors as fractions of the parent, a pivot, a position and a size added to the anchored span;
 * ScreenRect resolves it through the parents, node scales and canvas scale into pixels. The
 * expected numbers assume the scene's 720 by 1280 screen unless a test sets another. The y axis
 * points up, so a rect's min is its lower left corner. Rects and scale factors are read without
 * stepping a frame, so a change must show at once.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"

using namespace engine;

namespace engine {
// Lives in the type's own namespace so that argument-dependent lookup finds it when a check
// streams a rect.
inline std::ostream& operator<<(std::ostream& os, const UiRect& r) {
    return os << r.min.ToString() << "-" << r.max.ToString();
}
}  // namespace engine

namespace {

// Compares the edges one by one and prints the whole actual rect, so a failure shows both the
// wrong edge and its context.
void ExpectRectNear(const UiRect& actual, const UiRect& expected) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.min.x, expected.min.x, kTolerance) << actual;
    EXPECT_NEAR(actual.min.y, expected.min.y, kTolerance) << actual;
    EXPECT_NEAR(actual.max.x, expected.max.x, kTolerance) << actual;
    EXPECT_NEAR(actual.max.y, expected.max.y, kTolerance) << actual;
}

struct LayoutCase {
    const char* name;
    // Brace order in the table is anchor min, anchor max, pivot, position, size delta.
    RectLayout layout;
    UiRect expected;  // on the 720 × 1280 screen, canvas scale 1
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class AnchoredRects : public testing::TestWithParam<LayoutCase> {};

// The size is the anchored span plus the size delta, and the pivot point sits at the anchor point
// plus the position.
TEST_P(AnchoredRects, PlaceTheRectInItsParentByAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    test::UiTestScene ui;
    RectNode* node = ui.h.Create("Node", &ui.root())->AddComponent<RectNode>();
    node->SetLayout(c.layout);
    ExpectRectNear(node->ScreenRect(), c.expected);
}

// The inset case has size 720 - 40 by 1280 - 100, centred, so it starts at 20, 50. The banner's
// anchor is at 360, 1280; adding 1300, -344 puts its centre at 1660, 936, and taking off half of
// 600 by 120 gives the corner 1360, 876, beyond the right edge of the screen.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AnchoredRects,
    testing::Values(LayoutCase{"StretchFillsTheCanvas", RectLayout::Stretch(), {{0, 0}, {720, 1280}}},
                    LayoutCase{"StretchWithNegativeSizeInsetsBothSides",
                               {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}},
                               {{20, 50}, {700, 1230}}},
                    LayoutCase{"CentreAnchorsWithASize",
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
                               {{260, 590}, {460, 690}}},
                    LayoutCase{"CentreAnchorsPivotLowerLeftOffset",
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, -20}, {200, 100}},
                               {{370, 620}, {570, 720}}},
                    LayoutCase{"TopRightCornerPivotTopRight",
                               {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}},
                               {{665, 1225}, {715, 1275}}},
                    LayoutCase{"BottomBandStretchedAcross",
                               {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 100}},
                               {{10, 10}, {710, 110}}},
                    LayoutCase{"OffScreenBannerStartPosition",
                               {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1300, -344}, {600, 120}},
                               {{1360, 876}, {1960, 996}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Offsets are measured from the matching anchor corner, so the upper one is negative to move
// inwards: 720 - 30 = 690 and 1280 - 40 = 1240.
TEST(RectNodeTest, OffsetsMoveOneCornerEach) {
    test::UiTestScene ui;
    RectNode* node = ui.h.Create("Panel", &ui.root())->AddComponent<RectNode>();
    node->SetLayout(RectLayout::Stretch());
    node->SetOffsetMin({10, 20});
    node->SetOffsetMax({-30, -40});
    ExpectRectNear(node->ScreenRect(), {{10, 20}, {690, 1240}});
    EXPECT_NEAR(node->offsetMin().x, 10, 1e-4);
    EXPECT_NEAR(node->offsetMax().y, -40, 1e-4);
}

// The parent is 310 to 410 across before scaling. Doubling around its central pivot makes that 260
// to 460. The child's offset of 10 and size of 20 double too, so it starts at 260 + 20 = 280 and
// ends at 320.
TEST(RectNodeTest, ChildrenLayOutInTheirParentAndNodeScaleGrowsAroundThePivot) {
    test::UiTestScene ui;
    GameObject* parent = ui.h.Create("Parent", &ui.root());
    RectNode* p = parent->AddComponent<RectNode>();
    p->SetSizeDelta({100, 100});  // centred, then doubled by the node scale
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = ui.MakeBox("Child", parent->transform(), {10, 10}, {20, 20});
    ExpectRectNear(child->GetComponent<RectNode>()->ScreenRect(), {{280, 560}, {320, 600}});
    ExpectRectNear(p->ScreenRect(), {{260, 540}, {460, 740}});

    GameObject* plain = ui.h.Create("NoRect", &parent->transform());
    // A node without rect data fills its parent.
    ExpectRectNear(RectNode::FrameOf(*plain).Screen(), p->ScreenRect());
}

TEST(RectNodeTest, RootCanvasFollowsTheScreenSize) {
    test::UiTestScene ui;
    RectNode* node = ui.h.Create("Full", &ui.root())->AddComponent<RectNode>();
    node->SetLayout(RectLayout::Stretch());
    // Changed after the node is laid out, so a rect cached at the old size would fail.
    Screen::SetResolution(1080, 1920);
    ExpectRectNear(node->ScreenRect(), {{0, 0}, {1080, 1920}});
}

struct ScalerCase {
    const char* name;
    Vec2 screen, reference;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float expected;
    friend void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasScaling : public testing::TestWithParam<ScalerCase> {};

// The blend is taken on the logarithms of the two ratios, so doubling on one axis and halving on
// the other cancel out.
TEST_P(CanvasScaling, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
    const ScalerCase& c = GetParam();
    test::UiTestScene ui;
    CanvasScaler* scaler = ui.canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(c.reference);
    scaler->SetMatchWidthOrHeight(c.match);
    Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.expected, 1e-5);
}

// In the halfway case the ratios are 1440 / 720 = 2 and 640 / 1280 = 0.5. Their logarithms average
// to 0, giving a scale of 1, where a plain average would give 1.25. MatchHeight ignores the width
// and uses 1600 / 1920.
INSTANTIATE_TEST_SUITE_P(Scalers, CanvasScaling,
                         testing::Values(ScalerCase{"MatchWidth", {720, 1280}, {1080, 1920}, 0, 2.f / 3.f},
                                         ScalerCase{"MatchHeight", {720, 1600}, {1080, 1920}, 1, 1600.f / 1920.f},
                                         ScalerCase{"HalfwayCancelsOpposites", {1440, 640}, {720, 1280}, 0.5f, 1.f},
                                         ScalerCase{"SameScreen", {1080, 1920}, {1080, 1920}, 0.3f, 1.f}),
                         [](const testing::TestParamInfo<ScalerCase>& info) { return info.param.name; });

// At a scale of 2/3 the 540 by 960 node covers 360 by 640 pixels, centred on 360, 640, so it
// starts at 180, 320.
TEST(RectNodeTest, ScaledCanvasLaysOutInReferenceUnitsAndNestedCanvasesShareTheScale) {
    test::UiTestScene ui;
    CanvasScaler* scaler = ui.canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});  // 720 / 1080: two screen pixels per three units
    RectNode* centre = ui.h.Create("Centre", &ui.root())->AddComponent<RectNode>();
    centre->SetSizeDelta({540, 960});
    ExpectRectNear(centre->ScreenRect(), {{180, 320}, {540, 960}});

    Canvas* nested = ui.MakeCanvas("Nested", 0, &centre->transform());
    EXPECT_FALSE(nested->isRootCanvas());
    // The nested canvas reports the root's scale, but that scale is applied once: 30 units become
    // 20 pixels. Applying it twice would give about 13.
    EXPECT_NEAR(nested->scaleFactor(), 2.f / 3.f, 1e-6);
    GameObject* box = ui.MakeBox("Box", nested->transform(), {0, 0}, {30, 30});
    ExpectRectNear(box->GetComponent<RectNode>()->ScreenRect(), {{180, 320}, {200, 340}});
}

// A zero scale and a zero reference width are each refused with one error, leaving the defaults of
// 1 and 800 by 600.
TEST(RectNodeTest, BadScaleFactorsLogAndKeepTheOldValue) {
    test::UiTestScene ui;
    // Must exist before the bad calls so that it catches their errors.
    LogCapture capture;
    ui.canvas->SetScaleFactor(0);
    CanvasScaler* scaler = ui.canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({0, 100});
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(ui.canvas->scaleFactor(), 1.f);
    EXPECT_EQ(scaler->referenceResolution(), Vec2(800, 600));
}

}  // namespace
