// The order the canvas drawer paints graphics in: the reverse of the event system's hit order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/CanvasDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

// Builds small canvas trees, steps one frame and compares the names of the collected graphics in
// painting order.
class CanvasOrder : public testing::Test {
protected:
    GameObject* RootCanvas(const char* name, int order) {
        GameObject* o = h.Create(name);
        o->AddComponent<Canvas>()->SetSortingOrder(order);
        o->AddComponent<GraphicRaycaster>();
        return o;
    }
    GameObject* Panel(const char* name, GameObject* parent) {
        // Children are added in call order, so the order of Panel calls in a test is the sibling
        // order.
        GameObject* o = h.Create(name, &parent->transform());
        // Stretching makes each panel cover its parent, so panels overlap and one point can hit
        // them all.
        o->AddComponent<RectNode>()->SetLayout(RectLayout::Stretch());
        o->AddComponent<Image>();
        return o;
    }
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        // Canvas objects carry no Image here, so only panels show up in the list.
        for (const auto& item : CanvasDrawer::Collect(h.world())) names.push_back(item.graphic->gameObject().name);
        return names;
    }

    test::FrameHarness h;
};

TEST_F(CanvasOrder, LowerSortingOrderFirstThenParentsBeforeChildrenInSiblingOrder) {
    GameObject* popup = RootCanvas("Popup", 5);
    GameObject* hud = RootCanvas("Hud", 0);
    GameObject* bar = Panel("Bar", hud);
    Panel("Label", bar);
    Panel("Button", hud);
    Panel("Dialog", popup);
    h.Step();
    // Popup is created first but has order 5, so Dialog comes last. Label precedes Button because
    // a panel's children are painted before its next sibling.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Bar", "Label", "Button", "Dialog"}));
}

TEST_F(CanvasOrder, NestedCanvasThatOverridesSortingDrawsAtItsOwnOrder) {
    GameObject* hud = RootCanvas("Hud", 0);
    GameObject* nested = h.Create("Nested", &hud->transform());
    auto* canvas = nested->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(10);
    Panel("OnTop", nested);
    Panel("Later", hud);
    GameObject* other = RootCanvas("Other", 3);
    Panel("Middle", other);
    h.Step();
    // Nested is an earlier sibling of Later, yet its own order counts: 0 for Later, 3 for Middle,
    // 10 for OnTop.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Later", "Middle", "OnTop"}));
}

TEST_F(CanvasOrder, WhatIsDrawnLastIsWhatTheEventSystemHitsFirst) {
    GameObject* hud = RootCanvas("Hud", 0);
    Panel("Back", hud);
    Panel("Front", hud);
    RootCanvas("Overlay", 2);
    Panel("Veil", h.world().Find("Overlay"));
    auto* events = h.Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
    const auto hits = events->RaycastAll(Vec2{360, 640});
    const auto drawn = Drawn();
    // Has to stop the test on a mismatch, because the loop indexes drawn by the size of hits.
    ASSERT_EQ(hits.size(), drawn.size());
    // Walks the two lists in opposite directions: hits[0] is compared with drawn[2], the Veil on
    // the canvas of order 2.
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].gameObject->name, drawn[drawn.size() - 1 - i]);
}

TEST_F(CanvasOrder, InactiveAndDisabledGraphicsAreNotDrawn) {
    GameObject* hud = RootCanvas("Hud", 0);
    // Covers both ways to hide a graphic: switching off its object, and disabling just the Image
    // on an active object.
    Panel("Hidden", hud)->SetActive(false);
    Panel("Off", hud)->GetComponent<Image>()->SetEnabled(false);
    Panel("Shown", hud);
    h.Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Shown"}));
}

}  // namespace
}  // namespace engine
