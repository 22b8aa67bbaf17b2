/*
 * Forwards the calls made on a handle to the core it refers to weakly. Each call first passes one
 * of three gates, each built on the one before: Live wants a core that is not killed, Controllable
 * also one outside any sequence, Unstarted also one that has not begun playing. A setting that
 * fails its gate still returns the handle, so chains work on dead tweens, while queries fall back
 * to false, 0 or null.
 */
#include "platform/tween/Tween.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"

namespace engine {

// The returned shared_ptr keeps the core alive for as long as the caller works with it. killed()
// is asked as well because a killed core can still be owned elsewhere.
std::shared_ptr<TweenCore> Tween::Live() const {
    auto core = core_.lock();
    return core && !core->killed() ? core : nullptr;
}

// Inside a sequence the timeline decides the position, so separate control would conflict with it.
// A dead tween gives null without a warning.
std::shared_ptr<TweenCore> Tween::Controllable(std::string_view operation) const {
    auto core = Live();
    if (core && core->sequenced()) {
        Log::Warning("Tween: " + std::string(operation) + " ignored on a tween inside a sequence; use the sequence");
        return nullptr;
    }
    return core;
}

// Controllable goes first, so a tween in a sequence gets only the sequence warning, even if it has
// started too.
std::shared_ptr<TweenCore> Tween::Unstarted(std::string_view setting) const {
    auto core = Controllable(setting);
    if (core && core->started()) {
        Log::Warning("Tween: " + std::string(setting) + " ignored, the tween already started playing");
        return nullptr;
    }
    return core;
}

// Goes through Live alone, so the ease can still be changed during play or inside a sequence.
Tween& Tween::SetEase(Ease ease) {
    if (auto core = Live()) core->SetEase(ease);
    return *this;
}

// Written as a negation so that NaN is refused along with negative values.
Tween& Tween::SetDelay(float seconds) {
    if (!(seconds >= 0)) {
        Log::Error("Tween: SetDelay(" + std::to_string(seconds) + ") is not a delay; keeping the current one");
        return *this;
    }
    if (auto core = Unstarted("SetDelay")) core->SetDelay(seconds);
    return *this;
}

// The core only receives -1 or a count of at least 1: -3 becomes -1 and 0 becomes 1. Changes are
// allowed during play but not inside a sequence, which has already reserved room for the tween's
// full length.
Tween& Tween::SetLoops(int count, LoopType type) {
    auto core = Controllable("SetLoops");
    if (!core) return *this;
    if (count < -1) {
        Log::Warning("Tween: SetLoops(" + std::to_string(count) + ") read as endless (-1)");
        count = -1;
    }
    if (count == 0) count = 1;
    if (type == LoopType::Incremental && core->IsSequence()) {
        Log::Warning("Tween: incremental loops on a sequence play as restart loops");
        type = LoopType::Restart;
    }
    core->SetLoops(count, type);
    return *this;
}

// A sequence's length comes from its items, so there is no speed to read it as.
Tween& Tween::SetSpeedBased(bool speedBased) {
    auto core = Unstarted("SetSpeedBased");
    if (!core) return *this;
    if (core->IsSequence()) Log::Warning("Tween: SetSpeedBased ignored on a sequence");
    else core->SetSpeedBased(speedBased);
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (auto core = Controllable("SetUpdate")) core->SetRealTime(realTime);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto core = Live()) core->SetTarget(target);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto core = Unstarted("SetRelative")) core->SetRelative(relative);
    return *this;
}

// MakeFrom itself reports whether the core can do this; false brings the warning.
Tween& Tween::From(bool relative) {
    auto core = Unstarted("From");
    if (core && !core->MakeFrom(relative)) Log::Warning("Tween: From ignored on a sequence");
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto core = Controllable("SetAutoKill")) core->SetAutoKill(autoKill);
    return *this;
}

// Like the other callback setters, this replaces the earlier function instead of adding to it, and
// works on a tween inside a sequence.
Tween& Tween::OnStart(std::function<void()> call) {
    if (auto core = Live()) core->callbacks().onStart = std::move(call);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (auto core = Live()) core->callbacks().onUpdate = std::move(call);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> call) {
    if (auto core = Live()) core->callbacks().onStepComplete = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (auto core = Live()) core->callbacks().onComplete = std::move(call);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> call) {
    if (auto core = Live()) core->callbacks().onKill = std::move(call);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto core = Controllable("Kill")) core->Kill(complete);
}

void Tween::Complete() {
    auto core = Controllable("Complete");
    if (!core) return;
    // Endless loops are stored as a negative count and have no end to jump to.
    if (core->loops() < 0) {
        Log::Warning("Tween: Complete ignored on a tween with endless loops");
        return;
    }
    core->Complete();
}

void Tween::Rewind() {
    if (auto core = Controllable("Rewind")) core->Rewind();
}

void Tween::Restart() {
    if (auto core = Controllable("Restart")) core->Restart();
}

void Tween::Pause() {
    if (auto core = Controllable("Pause")) core->Pause();
}

void Tween::Play() {
    if (auto core = Controllable("Play")) core->Play();
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
    auto core = Live();
    return core && core->playing();
}

bool Tween::IsComplete() const {
    auto core = Live();
    return core && core->complete();
}

// The core counts time over all loops, so the finished ones are taken off: with a duration of 2, 5
// s elapsed and 2 loops done, 1 is left. After the last loop that would give 0, so a complete
// tween reports its whole duration instead. A zero duration skips the subtraction.
float Tween::Elapsed(bool includeLoops) const {
    auto core = Live();
    if (!core) return 0;
    if (includeLoops || core->duration() <= 0) return static_cast<float>(core->elapsed());
    const double inLoop = core->elapsed() - core->completedLoops() * core->duration();
    return static_cast<float>(core->complete() ? core->duration() : inLoop);
}

// Before a speed-based tween starts, its stored duration is a speed, so 0 is returned rather than
// a number in the wrong unit.
float Tween::Duration(bool includeLoops) const {
    auto core = Live();
    if (!core) return 0;
    if (core->speedBased() && !core->started()) return 0;  // still a speed until it starts
    return static_cast<float>(includeLoops ? core->FullDuration() : core->duration());
}

int Tween::CompletedLoops() const {
    auto core = Live();
    return core ? core->completedLoops() : 0;
}

// Null can mean either a dead handle or a live tween without a target; IsActive tells them apart.
Object* Tween::Target() const {
    auto core = Live();
    return core ? core->target() : nullptr;
}

}  // namespace engine
