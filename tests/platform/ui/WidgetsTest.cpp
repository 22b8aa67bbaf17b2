/*
 * Checks the limits and fallbacks of the UI widgets: image fill and native size, alpha through
 * nested groups, font size, and vertical scrolling. Each test builds its own UiTestScene, changes
 * a widget through its setters and reads the result back from its getters or its screen rect.
 * Where input is to be refused, a LogCapture is opened after the set-up and before the bad call,
 * so the log counts belong to the calls under test. The scroll tests mostly share ScrollScene,
 * whose numbers their expected values come from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteSizes.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

struct FillCase {
    // Compared with EXPECT_EQ, so kept must be the exact float that the setter stores.
    float given, kept;
};

class FillAmount : public testing::TestWithParam<FillCase> {};

TEST_P(FillAmount, IsClampedToZeroOne) {
    test::UiTestScene ui;
    Image* bar = ui.MakeImage("Bar", ui.root(), {0, 0}, {100, 10});
    bar->SetFillAmount(GetParam().given);
    EXPECT_EQ(bar->fillAmount(), GetParam().kept);
}

// The cases are a value inside the range, one past each end, both ends themselves, and infinity,
// which clamps to 1 like 1.5 does. NaN has its own test because it is refused, not clamped.
INSTANTIATE_TEST_SUITE_P(Amounts, FillAmount,
                         testing::Values(FillCase{0.25f, 0.25f}, FillCase{-0.5f, 0}, FillCase{1.5f, 1}, FillCase{0, 0},
                                         FillCase{1, 1}, FillCase{INFINITY, 1}));

TEST(ImageTest, NotANumberFillLogsAndKeepsTheFill) {
    test::UiTestScene ui;
    Image* bar = ui.MakeImage("Bar", ui.root(), {0, 0}, {100, 10});
    // A fill other than 0 or 1 comes first, so a kept value cannot be mistaken for one that was
    // clamped or reset.
    bar->SetFillAmount(0.4f);
    LogCapture capture;
    bar->SetFillAmount(NAN);
    EXPECT_EQ(bar->fillAmount(), 0.4f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("\"Bar\""));
}

TEST(ImageTest, SetNativeSizeTakesTheSpritesPixelSizeAndCollapsesTheAnchors) {
    test::UiTestScene ui;
    SpriteSizes::Register("ui_test_coin", {64, 48});
    GameObject* o = ui.h.Create("Coin", &ui.root());
    RectNode* rect = o->AddComponent<RectNode>();
    // Starting from stretched anchors makes the equal anchors below the work of SetNativeSize.
    // Once the anchors meet, sizeDelta is the size itself, and at canvas scale 1 that gives 64
    // pixels on screen.
    rect->SetLayout(RectLayout::Stretch());
    Image* image = o->AddComponent<Image>();
    image->SetSprite("ui_test_coin");
    image->SetNativeSize();
    EXPECT_EQ(rect->sizeDelta(), Vec2(64, 48));
    EXPECT_EQ(rect->anchorMax(), rect->anchorMin());
    EXPECT_NEAR(rect->ScreenRect().width(), 64, 1e-4);
}

TEST(ImageTest, SetNativeSizeWithoutWhatItNeedsLogsOneWarningAndChangesNothing) {
    test::UiTestScene ui;
    // Made directly with Create and not through MakeBox, so nothing here gives it a RectNode to
    // resize.
    Image* noRect = ui.h.Create("Loose", &ui.root())->AddComponent<Image>();
    noRect->SetSprite("ui_test_coin");
    Image* noSprite = ui.MakeImage("Blank", ui.root(), {0, 0}, {10, 10});
    Image* unknown = ui.MakeImage("Unknown", ui.root(), {0, 0}, {10, 10});
    unknown->SetSprite("ui_test_missing_sprite");

    LogCapture capture;
    noRect->SetNativeSize();
    noSprite->SetNativeSize();
    unknown->SetNativeSize();
    // One warning for each of the three reasons: no rect, no sprite, and a sprite whose size is
    // not registered.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(capture.Contains("\"ui_test_missing_sprite\""));
    EXPECT_EQ(unknown->rectNode()->sizeDelta(), Vec2(10, 10));

    // A size with a zero side is refused at registration: it logs an error and the later lookup
    // finds nothing. The capture is still the one opened above, so a count of 1 also shows that
    // the three warnings came without errors.
    SpriteSizes::Register("ui_test_flat", {10, 0});
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_FALSE(SpriteSizes::Find("ui_test_flat"));
}

TEST(CanvasGroupTest, NestedGroupsMultiplyAlphaUntilOneIgnoresItsParents) {
    test::UiTestScene ui;
    GameObject* outer = ui.h.Create("Outer", &ui.root());
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = ui.h.Create("Inner", &outer->transform());
    CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Image* image = ui.MakeImage("Image", inner->transform(), {0, 0}, {10, 10});
    image->SetColor({1, 1, 1, 0.8f});

    // The groups give 0.5 × 0.5 = 0.25, and the image's own alpha of 0.8 brings that to 0.2. With
    // the parents ignored only the inner 0.5 is left, so 0.5 × 0.8 = 0.4.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(image->gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(image->RenderedAlpha(), 0.2f);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->RenderedAlpha(), 0.4f);
    // The result is again 0.4 but by another route: the inner group drops out together with its
    // ignore flag, so the outer 0.5 applies.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->RenderedAlpha(), 0.4f) << "a disabled group counts for nothing";
    innerGroup->SetAlpha(7);
    EXPECT_EQ(innerGroup->alpha(), 1.f);
}

TEST(TextTest, HoldsItsLabelAndRefusesFontSizesBelowOne) {
    test::UiTestScene ui;
    Text* label = ui.MakeBox("Label", ui.root(), {0, 0}, {200, 50})->AddComponent<Text>();
    label->SetText("关卡 3");
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetFontSize(40);
    LogCapture capture;
    label->SetFontSize(0);
    EXPECT_EQ(label->text(), "关卡 3");
    EXPECT_EQ(label->fontSize(), 40);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(EnumName(label->alignment()), "MiddleCenter");
}

// A 400-unit viewport over a 1000-unit column: 600 units are hidden.
struct ScrollScene {
    test::UiTestScene ui;
    ScrollRect* scroll;
    RectNode* content;

    ScrollScene() {
        GameObject* view = ui.MakeBox("Scroll", ui.root(), {100, 100}, {300, 400});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* column = ui.MakeBox("Content", view->transform(), {0, 0}, {300, 1000});
        content = column->GetComponent<RectNode>();
        // Moves the anchors and pivot from the lower-left, where MakeBox put them, to the
        // top-left. The anchored y then equals the distance scrolled down: 0 at the top and 600 at
        // the bottom.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});  // top edges together: showing the top
        scroll->SetContent(content);
    }
};

TEST(ScrollRectTest, VerticalPositionReadsOneAtTheTopAndZeroAtTheBottom) {
    ScrollScene s;
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-5);
    s.scroll->SetVerticalNormalizedPosition(0);
    // The viewport starts at y = 100 on screen, so the column's lower edge must stand there too.
    EXPECT_NEAR(s.content->ScreenRect().min.y, 100, 1e-3) << "bottom edges together";
    EXPECT_NEAR(s.content->anchoredPosition().y, 600, 1e-3);
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.25f, 1e-5);
    s.scroll->SetVerticalNormalizedPosition(3);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-5) << "clamped";
}

TEST(ScrollRectTest, ScrollsInContentUnitsUnderAScaledParent) {
    ScrollScene s;
    s.ui.canvas->SetScaleFactor(2);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 600 hidden units is 300, although at scale 2 the same distance covers 600 screen
    // pixels.
    EXPECT_NEAR(s.content->anchoredPosition().y, 300, 1e-3);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.5f, 1e-5);
}

TEST(ScrollRectTest, WithoutContentReadsZeroAndSettingWarns) {
    test::UiTestScene ui;
    ScrollRect* scroll = ui.MakeBox("Scroll", ui.root(), {0, 0}, {10, 10})->AddComponent<ScrollRect>();
    LogCapture capture;
    // Reading without content is silent, so the single warning counted below comes from the
    // setter.
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

}  // namespace
