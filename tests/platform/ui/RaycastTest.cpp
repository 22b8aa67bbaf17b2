/*
 * Checks which UI elements a screen point hits and in what order, top-most first. A test builds
 * overlapping elements in a scene, asks the event system for the hits and compares their names, so
 * an expected list states both membership and stacking. Membership depends on the graphic, its
 * active state, the canvas groups above it and its canvas. Stacking follows canvas sorting order
 * first and hierarchy order within that. Most queries run straight after a change, with no frame
 * stepped between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// Keeps the order of the hits, so the first name is the top-most element.
std::vector<std::string> NamesAt(const test::UiTestScene& ui, Vec2 point) {
    std::vector<std::string> names;
    for (const RaycastResult& r : ui.events->RaycastAll(point)) names.push_back(r.gameObject->name);
    return names;
}

using Names = std::vector<std::string>;

// Text accepts hits by default, as an image does, while Decoration opts out. Label was added last
// and so comes first.
TEST(RaycastTest, HitsGraphicsThatAcceptPointerHitsUnderThePointOnly) {
    test::UiTestScene ui;
    ui.MakeImage("Target", ui.root(), {100, 100}, {100, 100});
    ui.MakeImage("Decoration", ui.root(), {100, 100}, {100, 100})->SetRaycastTarget(false);
    ui.MakeBox("Label", ui.root(), {100, 100}, {100, 100})->AddComponent<Text>();

    EXPECT_EQ(NamesAt(ui, {150, 150}), (Names{"Label", "Target"}));
    // The targets span 100 to 200 on both axes, so this is exactly their far corner; one unit
    // further on is a miss.
    EXPECT_EQ(NamesAt(ui, {200, 200}), (Names{"Label", "Target"})) << "the edge counts";
    EXPECT_EQ(NamesAt(ui, {201, 150}), Names{});
}

// Three ways to be hidden at the same point: an inactive object, an inactive parent and a disabled
// graphic.
TEST(RaycastTest, InactiveObjectsAndDisabledGraphicsAreNotHit) {
    test::UiTestScene ui;
    Image* hidden = ui.MakeImage("Hidden", ui.root(), {0, 0}, {100, 100});
    hidden->gameObject().SetActive(false);
    GameObject* closedPanel = ui.MakeBox("ClosedPanel", ui.root(), {0, 0}, {100, 100});
    ui.MakeImage("InClosedPanel", closedPanel->transform(), {0, 0}, {100, 100});
    closedPanel->SetActive(false);
    ui.MakeImage("Disabled", ui.root(), {0, 0}, {100, 100})->SetEnabled(false);

    EXPECT_EQ(NamesAt(ui, {50, 50}), Names{});
    closedPanel->SetActive(true);
    // Turning the parent back on brings back its child alone, as the other two are still hidden
    // for their own reasons.
    EXPECT_EQ(NamesAt(ui, {50, 50}), Names{"InClosedPanel"});
}

// The panel covers 0 to 200, the island its first 50 units and the inner box its last 50, so each
// sampled point tests a different chain of groups.
TEST(RaycastTest, CanvasGroupThatDoesNotBlockRaycastsLetsTheTouchThrough) {
    test::UiTestScene ui;
    GameObject* panel = ui.MakeBox("Panel", ui.root(), {0, 0}, {200, 200});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    ui.MakeImage("Background", panel->transform(), {0, 0}, {200, 200});
    GameObject* island = ui.MakeBox("Island", panel->transform(), {0, 0}, {50, 50});
    // Cuts the island off from the panel's group, so its image stays hittable when the panel lets
    // touches through.
    island->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    ui.MakeImage("OnIsland", island->transform(), {0, 0}, {50, 50});
    GameObject* inner = ui.MakeBox("Inner", panel->transform(), {150, 150}, {50, 50});
    inner->AddComponent<CanvasGroup>();  // blocks raycasts itself, but sits under the panel's group
    ui.MakeImage("InInner", inner->transform(), {0, 0}, {50, 50});

    EXPECT_EQ(NamesAt(ui, {25, 25}), (Names{"OnIsland", "Background"}));
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(NamesAt(ui, {25, 25}), Names{"OnIsland"}) << "a group that ignores its parents decides for itself";
    EXPECT_EQ(NamesAt(ui, {175, 175}), Names{}) << "a nested group cannot undo its parent's refusal";
    EXPECT_EQ(NamesAt(ui, {100, 100}), Names{});
    // The panel's flag is still off here; disabling the component is what makes the background
    // hittable again.
    group->SetEnabled(false);
    EXPECT_EQ(NamesAt(ui, {100, 100}), Names{"Background"}) << "a disabled group has no say";
}

// The last argument of MakeCanvas leaves the raycaster out. Graphics belong to their nearest
// canvas, so Lifted is not hit through the root canvas, even though that one has a raycaster.
TEST(RaycastTest, OnlyCanvasesWithARaycasterTakeHits) {
    test::UiTestScene ui;
    Canvas* drawnOnly = ui.MakeCanvas("DrawnOnly", 5, nullptr, false);
    ui.MakeImage("Overlay", drawnOnly->transform(), {0, 0}, {100, 100});
    Canvas* nested = ui.MakeCanvas("Nested", 0, &ui.root(), false);
    ui.MakeImage("Lifted", nested->transform(), {0, 0}, {100, 100});
    ui.MakeImage("Plain", ui.root(), {0, 0}, {100, 100});

    EXPECT_EQ(NamesAt(ui, {50, 50}), Names{"Plain"});
    nested->gameObject().AddComponent<GraphicRaycaster>();
    // Nested does not override sorting, so it keeps its place among its siblings, and Plain, added
    // later, stays on top.
    EXPECT_EQ(NamesAt(ui, {50, 50}), (Names{"Plain", "Lifted"}));
    nested->SetEnabled(false);
    EXPECT_EQ(NamesAt(ui, {50, 50}), Names{"Plain"}) << "a disabled canvas hides what it holds";
}

// Elements stack in depth-first order: Back, then BackChild, then Front, and hits are listed in
// reverse.
TEST(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    test::UiTestScene ui;
    Image* back = ui.MakeImage("Back", ui.root(), {0, 0}, {100, 100});
    ui.MakeImage("BackChild", back->transform(), {0, 0}, {100, 100});
    ui.MakeImage("Front", ui.root(), {0, 0}, {100, 100});
    EXPECT_EQ(NamesAt(ui, {50, 50}), (Names{"Front", "BackChild", "Back"}));
    // Moving Back behind Front in the sibling list lifts it together with its child, so the whole
    // subtree ends up above Front.
    back->transform().SetSiblingIndex(1);
    EXPECT_EQ(NamesAt(ui, {50, 50}), (Names{"BackChild", "Back", "Front"}));
}

// The images are made in the order 10, -1, 0, so neither creation order nor its reverse gives the
// expected result.
TEST(RaycastTest, HigherSortingOrderIsOnTopWhateverTheCreationOrder) {
    test::UiTestScene ui;  // its canvas has order 0
    Canvas* popup = ui.MakeCanvas("Popup", 10);
    Canvas* under = ui.MakeCanvas("Under", -1);
    ui.MakeImage("PopupImage", popup->transform(), {0, 0}, {100, 100});
    ui.MakeImage("UnderImage", under->transform(), {0, 0}, {100, 100});
    ui.MakeImage("HudImage", ui.root(), {0, 0}, {100, 100});

    const std::vector<RaycastResult> hits = ui.events->RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "PopupImage");
    EXPECT_EQ(hits[0].sortingOrder, 10);
    EXPECT_EQ(hits[1].gameObject->name, "HudImage");
    EXPECT_EQ(hits[2].gameObject->name, "UnderImage");
}

// The element rises above the dimmer while keeping its parent and its place on the screen.
TEST(RaycastTest, NestedCanvasThatOverridesSortingLiftsAnElementAboveAnOverlay) {
    test::UiTestScene ui;
    Image* button = ui.MakeImage("WeaponButton", ui.root(), {0, 0}, {100, 100});
    Canvas* dimmer = ui.MakeCanvas("Dimmer", 50);
    ui.MakeImage("Overlay", dimmer->transform(), {0, 0}, {720, 1280});
    EXPECT_EQ(NamesAt(ui, {50, 50}), (Names{"Overlay", "WeaponButton"}));

    Canvas* lift = button->gameObject().AddComponent<Canvas>();
    // The new canvas takes the button's graphic over from the root canvas, so it needs its own
    // raycaster for the button to stay hittable.
    button->gameObject().AddComponent<GraphicRaycaster>();
    EXPECT_EQ(lift->sortingOrder(), 0) << "a nested canvas sorts with its parent until it overrides";
    // Without the override the button would go on sorting with its parent at 0, below the dimmer's
    // 50.
    lift->SetOverrideSorting(true);
    lift->SetSortingOrder(1000);
    EXPECT_EQ(NamesAt(ui, {50, 50}), (Names{"WeaponButton", "Overlay"}));
}

TEST(RaycastTest, PointerOverUiFollowsThePointerPosition) {
    test::UiTestScene ui;
    ui.MakeImage("Button", ui.root(), {0, 0}, {100, 100});
    ui.pointer.MoveTo({50, 50});
    // The pointer state is read once per frame, so the move needs a step before the query.
    ui.h.Step();
    EXPECT_TRUE(ui.events->IsPointerOverGameObject());
    ui.pointer.MoveTo({400, 400});
    ui.h.Step();
    EXPECT_FALSE(ui.events->IsPointerOverGameObject());

    // The pointer is at 400, 400 by now, so a hit here proves that the query uses the position it
    // is given.
    PointerEventData data{{50, 50}};
    // Starts with one stale entry; a final size of 1 shows that the call replaces the list instead
    // of appending to it.
    std::vector<RaycastResult> results{RaycastResult{}};
    EventSystem::current()->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].graphic->gameObject().name, "Button");
}

TEST(RaycastTest, CurrentEventSystemIsTheFirstEnabledOneOfTheRunningEngine) {
    {
        // A bare harness has no event system. The scope ends it before the scene creates its own.
        test::FrameHarness h;
        EXPECT_EQ(EventSystem::current(), nullptr);
    }
    test::UiTestScene ui;
    EventSystem* second = ui.h.Create("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), ui.events);
    // Deactivating the object takes its event system out of the running, and the next one becomes
    // current.
    ui.events->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), second);
}

}  // namespace
