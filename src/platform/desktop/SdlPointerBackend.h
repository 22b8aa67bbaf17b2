#pragma once
#include <cstdint>
#include <vector>

#include "platform/desktop/PixelSize.h"
#include "platform/input/PointerBackend.h"

union SDL_Event;

namespace engine {

// The primary pointer from SDL: the left mouse button, or the first finger on a touch screen
// (further fingers, and the mouse while a finger is down, are ignored). The app hands it every
// SDL event with the window's sizes; the input system drains what it made once per frame.
class SdlPointerBackend : public PointerBackend {
public:
    // True when the event was a pointer event this backend used.
    bool Handle(const SDL_Event& event, PixelSize window, PixelSize drawable);
    void Collect(std::vector<PointerEvent>& out) override;

    size_t pendingCount() const { return pending_.size(); }

private:
    enum class Owner { None, Mouse, Finger };
    bool HandleMouse(const SDL_Event& event, PixelSize window, PixelSize drawable);
    bool HandleFinger(const SDL_Event& event, PixelSize drawable);
    void Push(PointerEventKind kind, Vec2 position) { pending_.push_back({kind, position}); }

    std::vector<PointerEvent> pending_;
    Owner owner_ = Owner::None;
    int64_t finger_ = 0;
};

}  // namespace engine
