/*
 * Turns queued pointer events into one frame's down, held, up, position and delta. PollInput
 * resets what lasts a single frame, collects new events behind those held over, and feeds them to
 * Apply until one is refused. The refused event and those after it stay in pending_ for the next
 * poll.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Log.h"

namespace engine {

void InputSystem::SetBackend(std::unique_ptr<PointerBackend> backend) {
    backend_ = std::move(backend);
    pending_.clear();
    // held_ falls without raising up_, so replacing the backend in mid-press reports no lift.
    // position_ stays as it was.
    down_ = held_ = up_ = false;
    delta_ = Vec2::zero();
}

void InputSystem::PollInput() {
    down_ = up_ = false;
    delta_ = Vec2::zero();
    if (backend_) backend_->Collect(pending_);
    bool transitioned = false;
    size_t applied = 0;
    while (applied < pending_.size() && Apply(pending_[applied], transitioned)) ++applied;
    // When a press and its release arrive together, applied is 1 and the release heads the next
    // frame's queue.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool InputSystem::Apply(const PointerEvent& event, bool& transitioned) {
    switch (event.kind) {
        case PointerEventKind::Move:
            delta_ += event.position - position_;
            position_ = event.position;
            return true;
        case PointerEventKind::Press:
            if (held_) return true;  // a repeated press of a held pointer changes nothing
            if (transitioned) return false;
            // The jump to the landing point stays out of delta_, or it would read as a drag.
            position_ = event.position;
            held_ = down_ = transitioned = true;
            return true;
        case PointerEventKind::Release:
            // A lift without a press is consumed, so it cannot block the queue.
            if (!held_) return true;
            if (transitioned) return false;
            delta_ += event.position - position_;
            position_ = event.position;
            held_ = false;
            up_ = transitioned = true;
            return true;
    }
    return true;
}

float InputSystem::Axis(std::string_view name) {
    if (name == "Mouse X") return delta_.x * kAxisPerPixel;
    if (name == "Mouse Y") return delta_.y * kAxisPerPixel;
    // insert reports true only for a new name, so asking every frame does not flood the log.
    if (unknownAxes_.insert(std::string(name)).second)
        Log::Error("Input: no axis named \"" + std::string(name) + "\" (known: \"Mouse X\", \"Mouse Y\"); it reads 0");
    return 0;
}

}  // namespace engine
