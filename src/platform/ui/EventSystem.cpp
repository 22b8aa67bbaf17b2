/*
 * Finds the UI under a point by walking the enabled root canvases depth first, and turns a press
 * and its release into one click. HitWalk hands sorting order, raycaster and group state down the
 * tree and collects hits; RaycastAll sorts them top-most first, and ButtonAt climbs from the front
 * one to a button. Update calls ButtonAt on the press and again on the release, with pressed_
 * holding the button in between.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectNode.h"

namespace engine {
namespace {

// What a node inherits from the nodes above it during a hit walk.
struct WalkState {
    int sortingOrder = 0;
    bool canvasTakesHits = false;  // the owning canvas has an enabled raycaster
    bool groupsLetThrough = true;
};

class HitWalk {
public:
    HitWalk(Vec2 point, std::vector<RaycastResult>& out) : point_(point), out_(out) {}

    void Root(const Canvas& canvas) {
        WalkState state;
        state.sortingOrder = canvas.sortingOrder();
        Visit(canvas.gameObject(), canvas.RootFrame(), state, true);
    }

private:
    // The state is taken by value, so what a nested canvas or a group changes here reaches this
    // node's descendants but not its siblings.
    void Visit(GameObject& object, const RectFrame& frame, WalkState state, bool isRoot) {
        if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
        if (!isRoot)
            if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !EnterCanvas(*nested, state)) return;
        if (isRoot) state.canvasTakesHits = HasRaycaster(object);
        ApplyGroup(object, state);
        // Counted for each node that gets this far, hit or not, and not reset between roots, so it
        // is the drawing order of the whole pass: a root gets 0, its first child 1, that child's
        // child 2, the root's second child 3.
        const int depth = depth_++;
        // The test covers this node's own graphics only. Children are visited either way, since
        // they may extend outside this rect, and a nested canvas or a group below can turn hits
        // back on.
        if (state.canvasTakesHits && state.groupsLetThrough && frame.Screen().Contains(point_))
            for (Graphic* g : object.GetComponents<Graphic>())
                if (g->isActiveAndEnabled() && g->raycastTarget())
                    out_.push_back({&object, g, state.sortingOrder, depth, point_});
        for (SceneNode* child : object.transform().children()) {
            GameObject& c = child->gameObject();
            Visit(c, frame.Child(RectNode::LayoutOf(c), RectNode::NodeScale(c)), state, false);
        }
    }

    // A disabled nested canvas hides its whole subtree.
    static bool EnterCanvas(const Canvas& canvas, WalkState& state) {
        if (!canvas.isActiveAndEnabled()) return false;
        if (canvas.overrideSorting()) state.sortingOrder = canvas.sortingOrder();
        // Replaces the inherited value instead of combining with it, so a raycaster on the outer
        // canvas does not serve this one.
        state.canvasTakesHits = HasRaycaster(canvas.gameObject());
        return true;
    }

    static bool HasRaycaster(const GameObject& object) {
        const GraphicRaycaster* r = object.GetComponent<GraphicRaycaster>();
        return r && r->isActiveAndEnabled();
    }

    static void ApplyGroup(const GameObject& object, WalkState& state) {
        const CanvasGroup* group = object.GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) return;
        // Reaches the result of CanvasGroup::AllowsRaycasts from the top down. With false
        // inherited, a group that ignores its parents and has blocksRaycasts on yields true;
        // without the ignore flag it stays false.
        state.groupsLetThrough = (group->ignoreParentGroups() || state.groupsLetThrough) && group->blocksRaycasts();
    }

    Vec2 point_;
    std::vector<RaycastResult>& out_;
    int depth_ = 0;
};

}  // namespace

EventSystem* EventSystem::current() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    // The list spans all worlds, so systems of another world have to be passed over.
    for (EventSystem* s : enabled_)
        if (&s->world() == &engine->world()) return s;
    return nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<RaycastResult> results;
    HitWalk walk(screenPoint, results);
    for (const Canvas* canvas : Canvas::EnabledIn(world()))
        if (canvas->isRootCanvas()) walk.Root(*canvas);
    // Graphics on the same object tie on both keys; the stable sort keeps them in the order they
    // were collected.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return results;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const {
    results = RaycastAll(pointer.position);
}

bool EventSystem::IsPointerOverGameObject() const {
    const InputSystem* input = world().engine().FindSystem<InputSystem>();
    return input && !RaycastAll(input->position()).empty();
}

void EventSystem::OnEnable() { enabled_.push_back(this); }

void EventSystem::OnDisable() {
    std::erase(enabled_, this);
    // Drops a press in progress, so a release that comes after enabling again does not click.
    pressed_.reset();
}

void EventSystem::Update() {
    if (current() != this) return;
    const InputSystem* input = world().engine().FindSystem<InputSystem>();
    if (!input) return;
    // The press is handled before the release, so a tap that starts and ends within one frame
    // still clicks.
    if (input->pointerDown()) pressed_ = ButtonAt(input->position());
    if (!input->pointerUp()) return;
    Button* released = ButtonAt(input->position());
    Button* pressed = pressed_.get();
    // Emptied before Click, so onClick listeners already see no pressed button.
    pressed_.reset();
    // The null test matters: a press and a release that both miss every button would otherwise
    // compare equal.
    if (pressed && released == pressed) pressed->Click();
}

// The tap goes to the top-most element; the first enabled button on it or above it takes it.
Button* EventSystem::ButtonAt(Vec2 screenPoint) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // Interactability is not tested in this climb. A button that is not interactable is still
    // returned and its Click does nothing, so the tap does not pass to a button further up.
    for (const SceneNode* n = &hits.front().gameObject->transform(); n; n = n->parent())
        for (Button* b : n->gameObject().GetComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace engine
