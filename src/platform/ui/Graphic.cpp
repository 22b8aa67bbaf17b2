/*
 * Computes a graphic's canvas, rect and final alpha from the scene on each call, so changes to its
 * ancestors show up without any notification.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectNode.h"

namespace engine {

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

RectNode* Graphic::rectNode() const { return GetComponent<RectNode>(); }

UiRect Graphic::ScreenRect() const { return RectNode::FrameOf(gameObject()).Screen(); }

float Graphic::RenderedAlpha() const { return color_.a * CanvasGroup::GroupAlpha(gameObject()); }

}  // namespace engine
