#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace engine {

class RectNode;

// A window (viewport) onto a larger content rect. The normalized positions say which part
// shows: vertical 0 = the content's bottom edge at the viewport's bottom, 1 = its top at the
// top; horizontal 0 = left, 1 = right. Setting one moves the content's anchoredPosition.
// Content no larger than the viewport along an axis cannot scroll along it.
class ScrollRect : public Behaviour {
public:
    RectNode* content() const { return content_.get(); }
    void SetContent(RectNode* node) { content_ = node; }
    // The visible window; without one, the scroll view's own rect.
    RectNode* viewport() const { return viewport_.get(); }
    void SetViewport(RectNode* node) { viewport_ = node; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }

    // Without content these read 0, and setting logs one warning.
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }  // clamped to [0,1]
    float horizontalNormalizedPosition() const { return Normalized(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    Vec2 normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
    void SetNormalizedPosition(Vec2 value);

private:
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);

    Ref<RectNode> content_;
    Ref<RectNode> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
};

}  // namespace engine
