#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/PointerBackend.h"

namespace engine {

// The primary pointer (mouse or first finger) as the game sees it during one frame. PollInput
// drains the backend and latches the frame's state before any Update runs.
//
// Down and up are each true for exactly one frame. A frame takes at most one transition: when a
// press and its release arrive in the same frame, down is seen this frame and up the next (the
// events after the first transition wait for the next frame, in order).
class InputSystem : public EngineSystem {
public:
    // "Mouse X"/"Mouse Y" report pointer movement in pixels times this, as desktop engines scale
    // raw mouse deltas; a 10-pixel drag to the right reads as 1.
    static constexpr float kAxisPerPixel = 0.1f;

    explicit InputSystem(Engine&) {}

    // Takes the backend; replacing it starts from a lifted pointer and drops waiting events.
    void SetBackend(std::unique_ptr<PointerBackend> backend);
    PointerBackend* backend() const { return backend_.get(); }

    void PollInput() override;

    bool pointerDown() const { return down_; }   // pressed this frame
    bool pointerHeld() const { return held_; }   // pressed now (includes the down frame)
    bool pointerUp() const { return up_; }       // lifted this frame
    Vec2 position() const { return position_; }  // screen pixels, origin bottom-left
    Vec2 delta() const { return delta_; }        // pixels moved this frame; a landing finger moves 0
    // Touches present this frame, a lifted one included on its up frame: 0 or 1.
    int touchCount() const { return down_ || held_ || up_ ? 1 : 0; }
    // "Mouse X" or "Mouse Y"; any other name logs one error per name and reads 0.
    float Axis(std::string_view name);

private:
    // Applies one event; false when it is a second transition this frame and must wait.
    bool Apply(const PointerEvent& event, bool& transitioned);

    std::unique_ptr<PointerBackend> backend_;
    std::vector<PointerEvent> pending_;
    std::set<std::string, std::less<>> unknownAxes_;
    Vec2 position_, delta_;
    bool down_ = false, held_ = false, up_ = false;
};

}  // namespace engine
