#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Canvas;
class RectNode;

// Something drawn on a canvas that can take pointer hits: the base of Image and Text. Its area
// is its node's rect. A hit needs the graphic active and enabled, raycastTarget on, every
// CanvasGroup above letting raycasts through, and a GraphicRaycaster on its canvas.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }  // alpha is color().a
    void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    Canvas* canvas() const;       // the nearest canvas on this object or above; null outside any
    RectNode* rectNode() const;   // this object's rect data, if it has any
    UiRect ScreenRect() const;    // screen pixels
    float RenderedAlpha() const;  // color().a times the canvas groups' alpha

protected:
    explicit Graphic(Color initial) : color_(initial) {}

private:
    Color color_;
    bool raycastTarget_ = true;
};

}  // namespace engine
