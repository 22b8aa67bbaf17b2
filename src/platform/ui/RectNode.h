#pragma once
#include "platform/core/Component.h"
#include "platform/ui/RectFrame.h"
#include "platform/ui/RectLayout.h"

namespace engine {

// The rect of a UI node inside its parent's rect (see RectLayout for the terms). The top of the
// tree is the root canvas, which covers the screen. The node's SceneNode scale (x, y) scales the
// rect around its pivot, children included, so a pulsing button's hit area pulses too; the
// SceneNode's position and rotation play no part in layout: move UI by anchoredPosition.
// A node without a RectNode is taken to fill its parent.
class RectNode : public Component {
public:
    Vec2 anchorMin() const { return layout_.anchorMin; }
    void SetAnchorMin(Vec2 v) { layout_.anchorMin = v; }
    Vec2 anchorMax() const { return layout_.anchorMax; }
    void SetAnchorMax(Vec2 v) { layout_.anchorMax = v; }
    Vec2 pivot() const { return layout_.pivot; }
    void SetPivot(Vec2 v) { layout_.pivot = v; }
    Vec2 anchoredPosition() const { return layout_.anchoredPosition; }  // parent units
    void SetAnchoredPosition(Vec2 v) { layout_.anchoredPosition = v; }
    Vec2 sizeDelta() const { return layout_.sizeDelta; }  // parent units
    void SetSizeDelta(Vec2 v) { layout_.sizeDelta = v; }
    // The lower-left and upper-right corners' offsets from their anchors; setting one moves that
    // corner only (how stretched panels are authored: left/bottom and right/top insets).
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

    const RectLayout& layout() const { return layout_; }
    void SetLayout(const RectLayout& layout) { layout_ = layout; }

    UiRect rect() const;  // own units, relative to the pivot, as laid out now
    RectFrame frame() const { return FrameOf(gameObject()); }
    UiRect ScreenRect() const;  // screen pixels

    // The frame of any node: a root canvas covers the screen; everything else is laid out in its
    // parent (a node with no canvas above it is laid out in the screen at one pixel per unit).
    static RectFrame FrameOf(const GameObject& object);
    // The layout of a node: its RectNode's, or Stretch when it has none.
    static RectLayout LayoutOf(const GameObject& object);
    static Vec2 NodeScale(const GameObject& object);

private:
    RectLayout layout_;
};

}  // namespace engine
