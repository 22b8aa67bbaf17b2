#include "platform/ragdoll/ImpulseSchedule.h"

#include <algorithm>

namespace engine {
namespace {

// Step times are sums of floats: treat what is left of a push below this as nothing.
constexpr float kSlack = 1e-5f;

bool IsInstant(ForceMode mode) { return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange; }

}  // namespace

void ImpulseSchedule::Add(Push push) {
    push.delay = std::max(0.0f, push.delay);
    push.duration = std::max(0.0f, push.duration);
    pending_.push_back({std::move(push)});
}

void ImpulseSchedule::Step(float dt, const Apply& apply) {
    if (pending_.empty() || !(dt > 0)) return;
    // A push added by `apply` itself waits for the next step.
    const size_t count = pending_.size();
    std::vector<Running> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Running r = pending_[i];
        if (Advance(r, dt, apply)) kept.push_back(r);
    }
    kept.insert(kept.end(), pending_.begin() + static_cast<std::ptrdiff_t>(count), pending_.end());
    pending_.swap(kept);
}

bool ImpulseSchedule::Advance(Running& r, float dt, const Apply& apply) {
    const Push& p = r.push;
    float available = dt;
    const float wait = p.delay - r.waited;
    if (wait > kSlack) {
        const float waiting = std::min(wait, available);
        r.waited += waiting;
        available -= waiting;
        if (available <= kSlack) return true;
    }
    if (p.duration <= kSlack) {  // all at once; a force for this one step
        apply(p, 1.0f);
        return false;
    }
    const float active = std::min(available, p.duration - r.elapsed);
    r.elapsed += active;
    const bool last = p.duration - r.elapsed <= kSlack;
    if (IsInstant(p.mode)) {
        const float share = last ? 1.0f - r.given : active / p.duration;
        r.given += share;
        apply(p, share);
    } else {
        apply(p, active / dt);
    }
    return !last;
}

}  // namespace engine
