#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/PointerBackend.h"

namespace engine {

// A pointer driven by a script: tests and autoplay queue presses, moves and releases, either for
// the next poll or for a given frame (Time::frameCount() of the frame that should see it).
// Events due at the same poll arrive in the order they were queued.
class ScriptedPointer : public PointerBackend {
public:
    // Makes a scripted pointer the backend of the current engine's input system (creating the
    // system if needed) and returns it; the system owns it.
    static ScriptedPointer& Install();

    void Press(Vec2 position);   // finger lands at position
    void MoveTo(Vec2 position);  // finger (or hovering mouse) moves to position
    void Release();              // lifts where the script last put the pointer
    void Tap(Vec2 position);     // Press + Release: down at the next poll, up at the one after

    void PressAt(uint64_t frame, Vec2 position);
    void MoveToAt(uint64_t frame, Vec2 position);
    void ReleaseAt(uint64_t frame);

    size_t pendingCount() const { return queue_.size(); }
    void Collect(std::vector<PointerEvent>& out) override;

private:
    struct Scripted {
        uint64_t frame;  // 0: at the next poll
        PointerEvent event;
    };
    void Queue(uint64_t frame, PointerEventKind kind, Vec2 position);

    std::vector<Scripted> queue_;
    Vec2 last_;
};

}  // namespace engine
