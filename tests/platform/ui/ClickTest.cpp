/*
 * Covers the path from a pointer press to a button's handlers. The UiEvent tests call Invoke
 * directly and check listener order, removal, changes made during an invoke and owners that are
 * destroyed. The button tests queue pointer input and step frames, since the event system handles
 * press and release in separate frames and clicks on the release. Handlers record their calls in a
 * local list or counter, which has to outlive the event or scene use.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// A handler owner the way game panels are: a component whose members go on a click list.
class Handlers : public Behaviour {
public:
    // Not owned; it must be set before an event calls a member, because both members dereference
    // it.
    Calls* calls = nullptr;
    void OnA() { calls->push_back("A"); }
    void OnB() { calls->push_back("B"); }
};

// Member functions and lambdas share one list, so a lambda added between two members also runs
// between them.
TEST(UiEventTest, ListenersRunInTheOrderAddedOncePerInvoke) {
    test::FrameHarness h;
    Calls calls;
    Handlers* owner = h.Create("Owner")->AddComponent<Handlers>();
    owner->calls = &calls;
    UiEvent e;
    e.AddListener(owner, &Handlers::OnB);
    e.AddListener([&] { calls.push_back("lambda"); });
    e.AddListener(owner, &Handlers::OnA);
    e.Invoke();
    EXPECT_EQ(calls, (Calls{"B", "lambda", "A"}));
    EXPECT_EQ(e.ListenerCount(), 3u);
}

// An id removes a single listing and works once. Removing by owner and member takes out each
// matching listing, here two, and returns how many went.
TEST(UiEventTest, RemoveByIdByMemberAndAll) {
    test::FrameHarness h;
    Calls calls;
    Handlers* owner = h.Create("Owner")->AddComponent<Handlers>();
    owner->calls = &calls;
    UiEvent e;
    e.AddListener(owner, &Handlers::OnA);
    const UiEvent::ListenerId lambda = e.AddListener([&] { calls.push_back("lambda"); });
    e.AddListener(owner, &Handlers::OnB);
    e.AddListener(owner, &Handlers::OnA);

    EXPECT_TRUE(e.RemoveListener(lambda));
    EXPECT_FALSE(e.RemoveListener(lambda)) << "already gone";
    EXPECT_EQ(e.RemoveListener(owner, &Handlers::OnA), 2) << "every listing of the member goes";
    e.Invoke();
    EXPECT_EQ(calls, Calls{"B"});

    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(calls, Calls{"B"});
    EXPECT_EQ(e.ListenerCount(), 0u);
}

// An invoke works on the listeners present when it began: the removed one still runs and the added
// one waits. In the second invoke the first handler adds yet another listener, which again does
// not run in that pass.
TEST(UiEventTest, ChangesMadeByAHandlerApplyFromTheNextInvoke) {
    UiEvent e;
    Calls calls;
    // Captured by reference, since the id is not known until after the handler that uses it has
    // been added.
    UiEvent::ListenerId second = 0;
    e.AddListener([&] {
        calls.push_back("first");
        e.RemoveListener(second);
        e.AddListener([&] { calls.push_back("added"); });
    });
    second = e.AddListener([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "added"}));
}

TEST(UiEventTest, HandlersOfADestroyedOwnerAreSkipped) {
    test::FrameHarness h;
    Calls calls;
    GameObject* panel = h.Create("Panel");
    Handlers* owner = panel->AddComponent<Handlers>();
    owner->calls = &calls;
    UiEvent e;
    e.AddListener(owner, &Handlers::OnA);
    // Passing an owner ties the lambda to that component's life, just like a member listener.
    e.AddListener([&] { calls.push_back("owned lambda"); }, owner);
    e.AddListener([&] { calls.push_back("free lambda"); });
    Destroy(panel);
    // The skip is checked after a full frame has passed since Destroy.
    h.Step();
    e.Invoke();
    EXPECT_EQ(calls, Calls{"free lambda"});
    // Listeners of the dead owner no longer count, so the free lambda is the one left.
    EXPECT_EQ(e.ListenerCount(), 1u);
}

// The tap presses in the first frame and releases in the second. The button is held in between,
// and the click comes with the release; three more frames show that it does not repeat.
TEST(ButtonClickTest, TapOnAButtonRunsItsListenersInOrderOnce) {
    test::UiTestScene ui;
    Button* button = ui.MakeButton("Settings", ui.root(), {100, 100}, {200, 80});
    Calls calls;
    button->onClick.AddListener([&] { calls.push_back("sound"); });
    button->onClick.AddListener([&] { calls.push_back("open"); });

    ui.pointer.Tap({150, 120});
    ui.h.Step();
    EXPECT_EQ(ui.events->pressedButton(), button);
    EXPECT_TRUE(calls.empty()) << "nothing clicks on the down frame";
    ui.h.Step();
    EXPECT_EQ(calls, (Calls{"sound", "open"}));
    ui.h.Step(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(ButtonClickTest, NonInteractableButtonSwallowsTheTapWithoutClicking) {
    test::UiTestScene ui;
    Button* under = ui.MakeButton("Under", ui.root(), {0, 0}, {300, 300});
    // Made after Under at the same corner, so it is on top where the two overlap.
    Button* over = ui.MakeButton("Over", ui.root(), {0, 0}, {100, 100});
    int underClicks = 0, overClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    over->onClick.AddListener([&] { ++overClicks; });

    over->SetInteractable(false);
    ui.Tap({50, 50});
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 0) << "the hit stops at the top-most element";
    // Both elements are still hit, so being non-interactable blocks the click but not the raycast.
    EXPECT_TRUE(ui.events->RaycastAll({50, 50}).size() == 2);

    // The button's own flag is switched back on, so that the group alone accounts for the missing
    // click.
    over->SetInteractable(true);
    over->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    ui.Tap({50, 50});
    EXPECT_EQ(overClicks, 0) << "a canvas group above can make it non-interactable";

    // This point lies outside Over's 100 by 100 area but inside Under's 300 by 300.
    ui.Tap({200, 200});
    EXPECT_EQ(underClicks, 1);
}

struct DragCase {
    const char* name;
    Vec2 press, release;
    // Expected total, where a click on the left button adds 1 and one on the right adds 100, so
    // the number tells which button clicked.
    int clicks;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class PressAndRelease : public testing::TestWithParam<DragCase> {};

// Press, move and release are each followed by a frame, so the event system sees them as separate
// steps of one gesture.
TEST_P(PressAndRelease, ClicksOnlyWhenBothLandOnTheSameButton) {
    const DragCase& c = GetParam();
    test::UiTestScene ui;
    Button* left = ui.MakeButton("Left", ui.root(), {0, 0}, {100, 100});
    Button* right = ui.MakeButton("Right", ui.root(), {200, 0}, {100, 100});
    int clicks = 0;
    left->onClick.AddListener([&] { ++clicks; });
    right->onClick.AddListener([&] { clicks += 100; });
    ui.pointer.Press(c.press);
    ui.h.Step();
    ui.pointer.MoveTo(c.release);
    ui.h.Step();
    ui.pointer.Release();
    ui.h.Step(2);
    EXPECT_EQ(clicks, c.clicks);
}

// The buttons span x 0 to 100 and 200 to 300, which makes x = 150 the gap between them. A press
// that starts in the gap and ends on a button must not click either.
INSTANTIATE_TEST_SUITE_P(Drags, PressAndRelease,
                         testing::Values(DragCase{"StaysInside", {10, 10}, {90, 90}, 1},
                                         DragCase{"SlidesOffIntoNothing", {50, 50}, {150, 50}, 0},
                                         DragCase{"SlidesOntoAnotherButton", {50, 50}, {250, 50}, 0},
                                         DragCase{"LandsOutsideSlidesOn", {150, 50}, {50, 50}, 0}),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// The label is the top-most hit but has no click handler of its own, so the click goes to the
// button above it in the hierarchy.
TEST(ButtonClickTest, TapOnAChildLabelClicksTheButtonAndAnOverlayBlocksIt) {
    test::UiTestScene ui;
    Button* button = ui.MakeButton("Retry", ui.root(), {0, 0}, {200, 100});
    ui.MakeBox("Caption", button->transform(), {0, 0}, {200, 100})->AddComponent<Text>()->SetText("Retry");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ui.Tap({100, 50});
    EXPECT_EQ(clicks, 1);

    Canvas* dimmer = ui.MakeCanvas("Dimmer", 1);
    // A plain image covering the whole screen on a higher canvas takes the hit and, with no button
    // above it, the tap ends there.
    ui.MakeImage("Overlay", dimmer->transform(), {0, 0}, {720, 1280});
    ui.Tap({100, 50});
    EXPECT_EQ(clicks, 1);
}

// In both halves the press lands on a live button that is then destroyed or disabled before the
// release. The counter is shared, so one check at the end covers both.
TEST(ButtonClickTest, ButtonDestroyedOrDisabledBeforeTheReleaseDoesNotClick) {
    test::UiTestScene ui;
    Button* gone = ui.MakeButton("Gone", ui.root(), {0, 0}, {100, 100});
    Button* off = ui.MakeButton("Off", ui.root(), {200, 0}, {100, 100});
    int clicks = 0;
    gone->onClick.AddListener([&] { ++clicks; });
    off->onClick.AddListener([&] { ++clicks; });

    ui.pointer.Press({50, 50});
    ui.h.Step();
    Destroy(&gone->gameObject());
    ui.pointer.Release();
    ui.h.Step(2);

    ui.pointer.Press({250, 50});
    ui.h.Step();
    off->SetEnabled(false);
    ui.pointer.Release();
    ui.h.Step(2);
    EXPECT_EQ(clicks, 0);
}

// Handlers may build a new canvas or destroy the one that holds the clicked button, while that
// button's event is still running.
TEST(ButtonClickTest, ClickCanOpenAndCloseUiWithoutDisturbingTheDispatch) {
    test::UiTestScene ui;
    Button* open = ui.MakeButton("Open", ui.root(), {0, 0}, {100, 100});
    Button* panelClose = nullptr;
    int closes = 0;
    open->onClick.AddListener([&] {
        Canvas* panel = ui.MakeCanvas("Panel", 5);
        panelClose = ui.MakeButton("Close", panel->transform(), {0, 0}, {100, 100});
        // The panel pointer is captured by value, as the outer handler's local is gone by the time
        // this runs.
        panelClose->onClick.AddListener([&, panel] {
            ++closes;
            Destroy(&panel->gameObject());
        });
    });
    ui.Tap({50, 50});
    ASSERT_NE(panelClose, nullptr);
    ui.Tap({50, 50});
    EXPECT_EQ(closes, 1) << "the new panel is on top, so its close button takes the tap";
    // Had the second tap reached Open as well, a new panel would exist here.
    EXPECT_EQ(ui.h.world().Find("Panel"), nullptr);
}

}  // namespace
