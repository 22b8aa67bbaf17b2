/*
 * Places rects on the screen: ForScreen makes the top frame, and Child derives each nested frame
 * from its parent's.
 */
#include "platform/ui/RectFrame.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

UiRect RectFrame::Screen() const {
    const Vec2 a = ToScreen(local.min), b = ToScreen(local.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

RectFrame RectFrame::Child(const RectLayout& layout, Vec2 nodeScale) const {
    const Vec2 parentSize = local.size();
    // In a parent running from -100 to 100, anchors 0 and 1, pivot 0.5 and sizeDelta -20 give span
    // 200, size 180 and a pivot at 0, so the child's local rect runs from -90 to 90.
    const Vec2 anchorLow = local.min + Mul(layout.anchorMin, parentSize);
    const Vec2 anchorHigh = local.min + Mul(layout.anchorMax, parentSize);
    const Vec2 span = anchorHigh - anchorLow;
    const Vec2 size = span + layout.sizeDelta;
    const Vec2 pivotInParent = anchorLow + Mul(span, layout.pivot) + layout.anchoredPosition;

    RectFrame child;
    child.local = {-Mul(layout.pivot, size), Mul(Vec2::one() - layout.pivot, size)};
    // The pivot is mapped with the parent's scale alone; the node's own scale enters below, which
    // is why scaling a node leaves its pivot in place.
    child.origin = ToScreen(pivotInParent);
    child.scale = Mul(scale, nodeScale);
    return child;
}

Vec2 RectFrame::ScreenPixels() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

RectFrame RectFrame::ForScreen(Vec2 screenPixels, float scaleFactor) {
    RectFrame top;
    top.local = {Vec2::zero(), screenPixels / scaleFactor};
    top.scale = {scaleFactor, scaleFactor};
    return top;
}

}  // namespace engine
