/*
 * Holds scripted pointer events, each with the frame it is due, and hands over the due ones when
 * collected. The calls without a frame queue for frame 0, which every frame count satisfies.
 */
#include "platform/input/ScriptedPointer.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"

namespace engine {

ScriptedPointer& ScriptedPointer::Install() {
    auto pointer = std::make_unique<ScriptedPointer>();
    // Taken before the move empties pointer; it stays valid until the input system's backend is
    // replaced.
    ScriptedPointer& ref = *pointer;
    Engine::Current().GetSystem<InputSystem>().SetBackend(std::move(pointer));
    return ref;
}

void ScriptedPointer::Press(Vec2 position) { PressAt(0, position); }
void ScriptedPointer::MoveTo(Vec2 position) { MoveToAt(0, position); }
void ScriptedPointer::Release() { ReleaseAt(0); }

void ScriptedPointer::Tap(Vec2 position) {
    Press(position);
    Release();
}

void ScriptedPointer::PressAt(uint64_t frame, Vec2 position) { Queue(frame, PointerEventKind::Press, position); }
void ScriptedPointer::MoveToAt(uint64_t frame, Vec2 position) { Queue(frame, PointerEventKind::Move, position); }
// last_ follows queueing order, not frame numbers: a release queued for frame 5 after a move for
// frame 9 carries that move's position.
void ScriptedPointer::ReleaseAt(uint64_t frame) { Queue(frame, PointerEventKind::Release, last_); }

void ScriptedPointer::Queue(uint64_t frame, PointerEventKind kind, Vec2 position) {
    queue_.push_back({frame, {kind, position}});
    last_ = position;
}

void ScriptedPointer::Collect(std::vector<PointerEvent>& out) {
    const uint64_t now = Time::frameCount();
    std::vector<Scripted> later;
    for (const Scripted& s : queue_) {
        // With <=, an event whose frame passed without a poll still goes out late instead of
        // waiting forever.
        if (s.frame <= now) out.push_back(s.event);
        else later.push_back(s);
    }
    queue_ = std::move(later);
}

}  // namespace engine
