/*
 * Converts between corner offsets and the stored pivot form, and builds a node's frame by
 * recursion. FrameOf climbs to a root canvas or the topmost node, then applies Child on the way
 * back, so a call reflects the layouts as they are now and costs a step per ancestor.
 */
#include "platform/ui/RectNode.h"

#include "platform/ui/Canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

Vec2 RectNode::offsetMin() const { return layout_.anchoredPosition - Mul(layout_.sizeDelta, layout_.pivot); }

void RectNode::SetOffsetMin(Vec2 v) {
    // The size gives up the change and the pivot moves by its share of it, which holds offsetMax
    // still. With pivot 0.5, size 100 and position 0, moving offsetMin from -50 to -30 gives size
    // 80 and position 10, and offsetMax stays 50.
    const Vec2 change = v - offsetMin();
    layout_.sizeDelta -= change;
    layout_.anchoredPosition += Mul(change, Vec2::one() - layout_.pivot);
}

Vec2 RectNode::offsetMax() const {
    return layout_.anchoredPosition + Mul(layout_.sizeDelta, Vec2::one() - layout_.pivot);
}

void RectNode::SetOffsetMax(Vec2 v) {
    const Vec2 change = v - offsetMax();
    layout_.sizeDelta += change;
    layout_.anchoredPosition += Mul(change, layout_.pivot);
}

UiRect RectNode::rect() const { return frame().local; }

UiRect RectNode::ScreenRect() const { return frame().Screen(); }

RectFrame RectNode::FrameOf(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->RootFrame();
    const SceneNode* parent = object.transform().parent();
    const RectFrame parentFrame =
        parent ? FrameOf(parent->gameObject()) : RectFrame::ForScreen(RectFrame::ScreenPixels(), 1.0f);
    return parentFrame.Child(LayoutOf(object), NodeScale(object));
}

RectLayout RectNode::LayoutOf(const GameObject& object) {
    const RectNode* node = object.GetComponent<RectNode>();
    return node ? node->layout_ : RectLayout::Stretch();
}

Vec2 RectNode::NodeScale(const GameObject& object) {
    const Vec3 s = object.transform().localScale();
    return {s.x, s.y};
}

}  // namespace engine
