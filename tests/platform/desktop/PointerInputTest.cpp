// SDL's pointer events in the game's screen convention: drawable pixels from the bottom-left.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/PointerMapping.h"
#include "platform/desktop/SdlPointerBackend.h"

namespace engine {
namespace {

// One window point with the window and drawable sizes, and the screen position it must map to; the
// text labels a failure.
struct MappingCase {
    const char* what;
    float x, y;
    PixelSize window, drawable;
    Vec2 expected;
};

class PointerMappingCases : public testing::TestWithParam<MappingCase> {};

TEST_P(PointerMappingCases, WindowPointLandsOnBottomLeftPixels) {
    const MappingCase& c = GetParam();
    const Vec2 p = PointerMapping::WindowToScreen(c.x, c.y, c.window, c.drawable);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what;
}

// The expected values add half a pixel to reach the pixel's centre, scale by drawable over window,
// then flip y. For the high-density case, x is 10.5 * 2 = 21 and y is 1280 - 20.5 * 2 = 1239. Each
// axis has its own scale, points outside the window are not clamped, and a size of zero uses a
// scale of 1 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerMappingCases,
    testing::Values(MappingCase{"top-left pixel", 0, 0, {720, 1280}, {720, 1280}, {0.5f, 1279.5f}},
                    MappingCase{"bottom-right pixel", 719, 1279, {720, 1280}, {720, 1280}, {719.5f, 0.5f}},
                    MappingCase{"middle", 360, 640, {720, 1280}, {720, 1280}, {360.5f, 639.5f}},
                    MappingCase{"high-density display doubles", 10, 20, {360, 640}, {720, 1280}, {21, 1239}},
                    MappingCase{"window stretched wider than tall", 100, 100, {400, 400}, {800, 400}, {201, 299.5f}},
                    MappingCase{
                        "outside the window while dragging", -10, 1300, {720, 1280}, {720, 1280}, {-9.5f, -20.5f}},
                    MappingCase{"minimised window maps point for pixel", 5, 5, {0, 0}, {0, 0}, {5.5f, -5.5f}}));

TEST(PointerMapping, TouchFractionsScaleToTheDrawable) {
    // Touches are fractions of the surface from the top-left, so no half pixel is added: x is 0.25
    // * 720 and y is (1 - 0.75) * 1280.
    const Vec2 p = PointerMapping::TouchToScreen(0.25f, 0.75f, {720, 1280});
    EXPECT_FLOAT_EQ(p.x, 180);
    EXPECT_FLOAT_EQ(p.y, 320);
}

// Events as SDL delivers them (no display needed: SDL_Event is plain data).
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    // Kept in step with the type, as in a real SDL event.
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    // SDL_TOUCH_MOUSEID here marks a mouse event that SDL made from a touch.
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// The position is in fractions from 0 to 1, unlike the mouse helpers, which take window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlPointer : public testing::Test {
protected:
    std::vector<PointerEvent> Feed(const std::vector<SDL_Event>& events) {
        // Passes the same size for window and drawable, so the scale is 1 and only the half pixel
        // and the flip show in the results.
        for (const SDL_Event& e : events) backend.Handle(e, window, window);
        std::vector<PointerEvent> out;
        // Collects right after handling, so each call returns just the events it fed in.
        backend.Collect(out);
        return out;
    }

    // A new backend for each test, so no held finger or queued event carries over.
    SdlPointerBackend backend;
    PixelSize window{720, 1280};
};

TEST_F(SdlPointer, LeftButtonPressDragReleaseBecomesPressMovesRelease) {
    const auto out = Feed(
        {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(150, 210), MouseButton(SDL_MOUSEBUTTONUP, 160, 220)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, PointerEventKind::Press);
    EXPECT_FLOAT_EQ(out[0].position.x, 100.5f);
    // From the top, 200 becomes 1280 - 200.5.
    EXPECT_FLOAT_EQ(out[0].position.y, 1079.5f);
    EXPECT_EQ(out[1].kind, PointerEventKind::Move);
    EXPECT_FLOAT_EQ(out[1].position.x, 150.5f);
    EXPECT_EQ(out[2].kind, PointerEventKind::Release);
    EXPECT_FLOAT_EQ(out[2].position.y, 1059.5f);
}

TEST_F(SdlPointer, OtherButtonsAndMirroredTouchesAreIgnored) {
    // The right button's release is fed in as well, since a release without its press would
    // confuse the game.
    const auto out =
        Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
              MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              MouseMotion(5, 5, SDL_TOUCH_MOUSEID), MouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(out.empty());
}

TEST_F(SdlPointer, HoveringMouseReportsMoves) {
    // No button is down, yet the move is reported.
    const auto out = Feed({MouseMotion(10, 10)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PointerEventKind::Move);
}

TEST_F(SdlPointer, FirstFingerIsThePointerAndLaterFingersAreIgnored) {
    // Finger 7 owns the pointer until it lifts. The events of finger 8 are dropped, including its
    // lift, which must not end the press of finger 7.
    const auto out = Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                           Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f),
                           Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, PointerEventKind::Press);
    EXPECT_FLOAT_EQ(out[0].position.x, 360);
    EXPECT_FLOAT_EQ(out[0].position.y, 640);
    EXPECT_EQ(out[1].kind, PointerEventKind::Move);
    // A quarter of the way down is 0.75 * 1280 from the bottom.
    EXPECT_FLOAT_EQ(out[1].position.y, 960);
    EXPECT_EQ(out[2].kind, PointerEventKind::Release);
}

TEST_F(SdlPointer, MouseWaitsWhileAFingerIsDown) {
    // The mouse press is dropped while the finger is down, so its release must be dropped too,
    // even though it arrives after the finger has lifted.
    const auto out =
        Feed({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), MouseMotion(3, 3),
              Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 0, 0)});
    // Just the finger's own press and release remain.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, PointerEventKind::Press);
    EXPECT_EQ(out[1].kind, PointerEventKind::Release);
}

TEST_F(SdlPointer, CollectDrainsWhatArrived) {
    Feed({MouseMotion(1, 1)});
    EXPECT_EQ(backend.pendingCount(), 0u);
    // Feeding nothing would still return the earlier move if Collect had left it in the queue.
    EXPECT_TRUE(Feed({}).empty());
}

}  // namespace
}  // namespace engine
