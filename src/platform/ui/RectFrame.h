#pragma once
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiRect.h"

namespace engine {

// A rect placed on the screen: its rect in its own units around its pivot, and how own units map
// to screen pixels (the scales of the canvas and of every node above multiply; rotation is not
// taken into account).
struct RectFrame {
    UiRect local;      // own units, relative to the pivot
    Vec2 origin;       // the pivot, in screen pixels
    Vec2 scale{1, 1};  // screen pixels per own unit

    Vec2 ToScreen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    UiRect Screen() const;  // corners in screen pixels (a mirrored scale keeps min below max)

    // The frame of a child laid out by `layout` inside this one, with the child node's own scale.
    RectFrame Child(const RectLayout& layout, Vec2 nodeScale) const;
    // The top of a canvas: the whole screen, `scaleFactor` pixels per canvas unit.
    static RectFrame ForScreen(Vec2 screenPixels, float scaleFactor);
    static Vec2 ScreenPixels();  // the running engine's Screen size
};

}  // namespace engine
