/*
 * Reads and sets scrolling as a fraction per axis by comparing the content's rect with the view's
 * in screen pixels. Both directions use the hidden length, content size minus view size; setting
 * then converts the pixel shift into a change of anchoredPosition. The view is the viewport when
 * one is set, otherwise this object.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectNode.h"

namespace engine {
namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    // The axes are handled separately, so a NaN in x does not stop y from moving.
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

float ScrollRect::Normalized(int axis) const {
    const RectNode* content = content_.get();
    if (!content) return 0;
    const UiRect view = RectNode::FrameOf(viewport_ ? viewport_->gameObject() : gameObject()).Screen();
    const UiRect shown = content->ScreenRect();
    const float hidden = Axis(shown.size(), axis) - Axis(view.size(), axis);
    // Content that fits leaves no range to divide by, so the answer is 1 when its lower edge lies
    // below the view's, otherwise 0.
    if (hidden <= 0) return Axis(view.min, axis) > Axis(shown.min, axis) ? 1.f : 0.f;
    return (Axis(view.min, axis) - Axis(shown.min, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectNode* content = content_.get();
    if (!content) {
        Log::Warning("ScrollRect \"" + gameObject().name + "\": no content to scroll");
        return;
    }
    if (std::isnan(value)) {
        Log::Error("ScrollRect \"" + gameObject().name + "\": scroll position is not a number; not moved");
        return;
    }
    const UiRect view = RectNode::FrameOf(viewport_ ? viewport_->gameObject() : gameObject()).Screen();
    const UiRect shown = content->ScreenRect();
    const float hidden = Axis(shown.size(), axis) - Axis(view.size(), axis);
    if (hidden <= 0) return;
    // For a view from 0 to 100 and content 300 long, 200 is hidden, so 0.25 puts the content's
    // lower edge at -50. A value of 0 lines up the lower edges and 1 the upper ones.
    const float wantedMin = Axis(view.min, axis) - Mathf::Clamp01(value) * hidden;
    const float screenShift = wantedMin - Axis(shown.min, axis);
    const SceneNode* parent = content->transform().parent();
    // anchoredPosition is in the parent's units, so the parent's scale converts the shift, not the
    // content's own: at 2 pixels per unit, 50 pixels become 25.
    const RectFrame parentFrame = parent ? RectNode::FrameOf(parent->gameObject()) : RectFrame{};
    const float pixelsPerUnit = Axis(parentFrame.scale, axis);
    if (pixelsPerUnit == 0) return;  // a parent scaled to nothing shows no content to scroll
    Vec2 position = content->anchoredPosition();
    Axis(position, axis) += screenShift / pixelsPerUnit;
    content->SetAnchoredPosition(position);
}

}  // namespace engine
