/*
 * Resolves a canvas's order and scale by climbing its scene ancestors on each call, so nothing
 * here needs refreshing after a reparent. OnEnable and OnDisable maintain one static list shared
 * by all worlds, which EnabledIn filters by world.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/CanvasScaler.h"

namespace engine {

int Canvas::sortingOrder() const {
    if (overrideSorting_) return sortingOrder_;
    const Canvas* parent = parentCanvas();
    return parent ? parent->sortingOrder() : sortingOrder_;
}

float Canvas::scaleFactor() const {
    // The parent is asked first, so a scaler or an own value on a nested canvas has no effect.
    if (const Canvas* parent = parentCanvas()) return parent->scaleFactor();
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactorFor(RectFrame::ScreenPixels());
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // The negated test also rejects NaN, which fails every comparison. RootFrame passes the factor
    // on to a division.
    if (!(factor > 0)) {
        Log::Error("Canvas \"" + gameObject().name + "\": scale factor " + std::to_string(factor) +
                   " is not positive; keeping " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = factor;
}

Canvas* Canvas::parentCanvas() const {
    // The climb starts above this object, so a canvas is not its own parent.
    for (const SceneNode* n = transform().parent(); n; n = n->parent())
        if (Canvas* c = n->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* up = c->parentCanvas()) c = up;
    return c;
}

RectFrame Canvas::RootFrame() const { return RectFrame::ForScreen(RectFrame::ScreenPixels(), scaleFactor()); }

std::vector<Canvas*> Canvas::EnabledIn(const World& world) {
    std::vector<Canvas*> found;
    for (Canvas* c : enabled_)
        if (&c->world() == &world) found.push_back(c);
    return found;
}

void Canvas::OnEnable() { enabled_.push_back(this); }

void Canvas::OnDisable() { std::erase(enabled_, this); }

}  // namespace engine
