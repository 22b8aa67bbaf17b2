/*
 * Turns SDL mouse and touch events into one stream of presses, moves and releases, queued in
 * pending_ until Collect hands it over. owner_ arbitrates: a press claims the pointer only when it
 * is free, and only the device that claimed it can release it. Positions are mapped to screen
 * pixels before they are queued.
 */
#include "platform/desktop/SdlPointerBackend.h"

#include <SDL.h>

#include "platform/desktop/PointerMapping.h"

namespace engine {

bool SdlPointerBackend::Handle(const SDL_Event& event, PixelSize window, PixelSize drawable) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return HandleMouse(event, window, drawable);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return HandleFinger(event, drawable);
        default: return false;
    }
}

bool SdlPointerBackend::HandleMouse(const SDL_Event& event, PixelSize window, PixelSize drawable) {
    // SDL mirrors touches as mouse events too; the finger events already carry them.
    if (event.type == SDL_MOUSEMOTION) {
        // Real mouse motion is dropped while a finger holds the pointer, as it would pull the
        // position away from the finger. With no owner it passes, so a hovering mouse still moves
        // the pointer.
        if (event.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return false;
        Push(PointerEventKind::Move,
             PointerMapping::WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                            window, drawable));
        return true;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
    const Vec2 at = PointerMapping::WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y), window, drawable);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (owner_ != Owner::None) return false;
        owner_ = Owner::Mouse;
        Push(PointerEventKind::Press, at);
        return true;
    }
    // A button that went down while a finger held the pointer was refused, so its release must not
    // end the finger's hold.
    if (owner_ != Owner::Mouse) return false;
    owner_ = Owner::None;
    Push(PointerEventKind::Release, at);
    return true;
}

bool SdlPointerBackend::HandleFinger(const SDL_Event& event, PixelSize drawable) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    const Vec2 at = PointerMapping::TouchToScreen(f.x, f.y, drawable);
    if (event.type == SDL_FINGERDOWN) {
        if (owner_ != Owner::None) return false;
        owner_ = Owner::Finger;
        // Ties later motion and lift to this finger; those of a second finger fail the id check
        // below.
        finger_ = f.fingerId;
        Push(PointerEventKind::Press, at);
        return true;
    }
    if (owner_ != Owner::Finger || f.fingerId != finger_) return false;
    if (event.type == SDL_FINGERMOTION) {
        Push(PointerEventKind::Move, at);
        return true;
    }
    owner_ = Owner::None;
    Push(PointerEventKind::Release, at);
    return true;
}

void SdlPointerBackend::Collect(std::vector<PointerEvent>& out) {
    // Appends, since out may still hold events the caller has put off; clearing afterwards
    // delivers each event once.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace engine
