#pragma once
#include <string>

#include "platform/input/ScriptedPointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "support/FrameHarness.h"

namespace engine::test {

// The least UI a test needs: a scripted pointer, an event system and a touchable root canvas
// (scale 1, so canvas units are screen pixels on the default 720 × 1280 screen; the screen size
// belongs to the test's engine).
class UiTestScene {
public:
    FrameHarness h;
    ScriptedPointer& pointer = ScriptedPointer::Install();
    EventSystem* events = h.Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = MakeCanvas("Canvas", 0);

    Canvas* MakeCanvas(const char* name, int sortingOrder, SceneNode* parent = nullptr, bool touchable = true) {
        GameObject* o = h.Create(name, parent);
        Canvas* c = o->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        if (touchable) o->AddComponent<GraphicRaycaster>();
        return c;
    }
    // A node whose rect is [min, min + size] in its parent's units, from the parent's lower-left.
    GameObject* MakeBox(const char* name, SceneNode& parent, Vec2 min, Vec2 size) {
        GameObject* o = h.Create(name, &parent);
        RectNode* r = o->AddComponent<RectNode>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition(min);
        r->SetSizeDelta(size);
        return o;
    }
    Image* MakeImage(const char* name, SceneNode& parent, Vec2 min, Vec2 size) {
        return MakeBox(name, parent, min, size)->AddComponent<Image>();
    }
    Button* MakeButton(const char* name, SceneNode& parent, Vec2 min, Vec2 size) {
        Image* image = MakeImage(name, parent, min, size);
        return image->gameObject().AddComponent<Button>();
    }
    SceneNode& root() { return canvas->transform(); }

    // Press and lift at one point: the click (if any) lands on the second frame.
    void Tap(Vec2 at) {
        pointer.Tap(at);
        h.Step(2);
    }
};

}  // namespace engine::test
